/*
 * Parses whole numbers strictly and decimal numbers as a prefix, both skipping ASCII blanks and
 * using only non-throwing, locale-free reading.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vardoke::core {

bool is_ascii_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_ascii_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a 64-bit magnitude, so the range check cannot overflow on any length of digits.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  const std::size_t first_digit = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Stops as soon as the magnitude passes 2147483648, the size of INT32_MIN: "-2147483648" is
    // accepted, while "2147483648" gets through here and is refused below.
    if (magnitude > kLimit) return std::nullopt;
  }
  // A sign with no digits, such as "-" or "+ 5", is refused.
  if (i == first_digit) return std::nullopt;
  while (i < text.size() && is_ascii_blank(text[i])) ++i;
  // Only trailing blanks may follow the digits, so "12a" is refused.
  if (i != text.size()) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> parse_double_prefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_ascii_blank(text[i])) ++i;
  // from_chars takes a '-' but no '+'.
  if (i < text.size() && text[i] == '+' && (i + 1 == text.size() || text[i + 1] != '-')) ++i;
  double value = 0;
  const char* first = text.data() + i;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  // An empty match means no number; from_chars accepts "inf" and "nan", which isfinite rejects.
  if (error != std::errc() || end == first || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace vardoke::core
