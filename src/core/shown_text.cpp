/*
 * Escapes each control byte and DEL as upper-case \xNN and passes every other byte, UTF-8
 * included, unchanged.
 */
#include "core/shown_text.h"

namespace vardoke::core {

std::string shown_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The byte is compared unsigned, so bytes 0x80 and above pass through.
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace vardoke::core
