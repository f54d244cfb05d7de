#include "core/shown_name.h"

namespace vardoke::core {
namespace {

// `keep_backslash` false escapes the backslash too, so that every "\" in what is shown begins an
// escape: a name holding the four characters "\x1B" cannot pass for one holding ESC.
std::string escaped(std::string_view text, bool keep_high_bytes, bool keep_backslash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool printable = byte >= 0x20 && byte < 0x7F && (keep_backslash || c != '\\');
    if (printable || (keep_high_bytes && byte > 0x7F)) {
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

std::string shown_name(std::string_view name) { return escaped(name, false, false); }

std::string shown_text(std::string_view text) { return escaped(text, true, true); }

}  // namespace vardoke::core
