#pragma once
// Runs independent command-line tools (sox, ppmtoilbm) whose output the tests read.
#include <string>

namespace vardoke::testkit {

// Whether the named program is on the PATH.
bool have_tool(const std::string& program);
// Runs a shell command line; true when it exited with status 0.
bool run_tool(const std::string& command_line);
// Quotes a path for the shell.
std::string shell_quote(const std::string& text);

}  // namespace vardoke::testkit
