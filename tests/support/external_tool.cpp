/*
 * Runs shell commands for the tests through std::system and reads their exit status; have_tool
 * probes the PATH with a quoted command -v.
 */
#include "support/external_tool.h"

#include <cstdlib>
#include <sys/wait.h>

namespace vardoke::testkit {

// Each embedded quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool run_tool(const std::string& command_line) {
  const int status = std::system(command_line.c_str());
  // A status of -1 means no shell started; a command killed by a signal is not WIFEXITED and
  // counts as failure.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool running_in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

bool have_tool(const std::string& program) {
  return run_tool("command -v " + shell_quote(program) + " >/dev/null 2>&1");
}

}  // namespace vardoke::testkit
