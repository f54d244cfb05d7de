#pragma once
// The one ASCII letter-case rule: file names of old media come in either case, and only A-Z and a-z
// are folded (no locale, so a name compares the same on every machine).
#include <string>
#include <string_view>

namespace vardoke::core {

char ascii_upper(char c);
char ascii_lower(char c);
std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);

// Equal after folding A-Z and a-z together.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace vardoke::core
