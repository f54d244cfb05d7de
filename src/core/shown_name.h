#pragma once
// Text from outside the program as a message shows it, so that it cannot break the line in two or
// pass a terminal control sequence on (retitle or clear the player's terminal).
#include <string>
#include <string_view>

namespace vardoke::core {

// A name read from a game file (an archive member's name). The files are anybody's: a name may hold
// control sequences or bytes a bit flip left. Printable ASCII as it is, except the backslash; every
// other byte (the backslash, a control byte, DEL, a byte above 0x7F) as "\xNN" with upper-case hex
// digits. The backslash takes the same form as the rest ("\x5C"), so that one rule reads every escape
// back and each "\" shown begins one.
[[nodiscard]] std::string shown_name(std::string_view name);

// Text the player gave (a settings value, a path, an environment variable): a control byte or DEL as
// "\xNN"; the rest as it is, letters beyond ASCII included (the player's own UTF-8).
[[nodiscard]] std::string shown_text(std::string_view text);

}  // namespace vardoke::core
