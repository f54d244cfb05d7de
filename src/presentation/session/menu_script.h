#pragma once
// Scripted runs of the menus: a script holds commands split at blanks, tabs, newlines and commas;
// a key token names the key a command presses.
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::presentation {

// The pieces of a script text; none for a null text.
std::vector<std::string> split_script_commands(const char* text);

// The keycode of a named token ("esc", "enter", "up", "f7", "1" ...), 0 for any other.
std::int32_t script_key_for_token(const std::string& token);

}  // namespace vardoke::presentation
