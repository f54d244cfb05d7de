#include "core/shown_name.h"

namespace vardoke::core {
namespace {

std::string escaped(std::string_view text, bool keep_high_bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || (keep_high_bytes && byte > 0x7F)) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string shown_name(std::string_view name) { return escaped(name, false); }

std::string shown_text(std::string_view text) { return escaped(text, true); }

}  // namespace vardoke::core
