#pragma once
// A name read from a game file (an archive member's name) as a message shows it. The files are
// anybody's: a name may hold terminal control sequences or bytes a bit flip left, which printed as
// they are would retitle or clear the player's terminal or break the line in two.
#include <string>
#include <string_view>

namespace vardoke::core {

// Printable ASCII as it is; every other byte (a control byte, DEL, a byte above 0x7F) as "\xNN" with
// upper-case hex digits, as the settings messages show theirs.
[[nodiscard]] std::string shown_name(std::string_view name);

}  // namespace vardoke::core
