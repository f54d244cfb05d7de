#pragma once
// The one form every failure about a file takes on stderr: "PROGRAM: FILE: MEMBER: reason", the
// member left out when the failure is about the file as a whole. PROGRAM is the name the running
// program gave `run_guarded` ("vardoke" until one is given), so that a library line says which
// program printed it.
#include <string>
#include <string_view>

namespace vardoke::core {

// The running program's name, as its messages begin.
[[nodiscard]] std::string_view program_name();
void set_program_name(std::string_view name);

// "PROGRAM: FILE: MEMBER: reason\n" (without ": MEMBER" when `member` is empty). The member's name
// comes from a game file and is shown escaped (core/shown_name.h).
[[nodiscard]] std::string failure_line(std::string_view file, std::string_view member, std::string_view reason);
// "PROGRAM: what\n", for a message that already begins with the file it is about.
[[nodiscard]] std::string failure_line(std::string_view what);

}  // namespace vardoke::core
