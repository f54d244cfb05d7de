#pragma once
// The one reading of whole numbers from text (command-line values, settings, environment switches),
// so that every program and tool takes " 45" or "+7" alike.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vardoke::core {

// True for the ASCII blanks: space, tab, line feed, vertical tab, form feed, carriage return.
bool is_ascii_blank(char c);

// A base-10 32-bit integer: blanks, then an optional '+' or '-', then at least one digit, then blanks
// only. Nothing for anything else and for values outside the 32-bit range.
[[nodiscard]] std::optional<std::int32_t> parse_int32(std::string_view text);

// The decimal number a text begins with, as menus read a slider or volume value: blanks, an optional
// '+' or '-', then the longest valid decimal floating-point prefix; whatever follows is ignored. The
// C locale's reading whatever locale the process runs in. Nothing when no number begins the text, it
// is out of the double range, or it is not finite ("inf", "nan").
[[nodiscard]] std::optional<double> parse_double_prefix(std::string_view text);

}  // namespace vardoke::core
