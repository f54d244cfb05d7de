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
// Whether the CI environment variable is set: there a missing tool is an install fault, not a choice.
bool running_in_ci();

}  // namespace vardoke::testkit

// In a test body: when `available` is false, skips the test with `what` as the reason on a developer
// machine, but fails it when CI is set, so that a missing install step can never pass as green.
#define VARDOKE_REQUIRE_TOOL(available, what)                                          \
  do {                                                                                 \
    if (!(available)) {                                                                \
      if (::vardoke::testkit::running_in_ci()) FAIL() << (what) << " (required when CI is set)"; \
      GTEST_SKIP() << (what);                                                          \
    }                                                                                  \
  } while (false)

namespace vardoke::testkit {

}  // namespace vardoke::testkit
