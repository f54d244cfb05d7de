/*
 * Checks run_guarded: a body that returns passes its code through and prints nothing, while
 * anything it throws becomes a single stderr line led by the tool name and the code 1. A second
 * test checks that a write inside run_guarded to a pipe with no reader fails with EPIPE and does
 * not end the process.
 */
#include "core/guarded_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace vardoke::core {
namespace {

TEST(RunGuarded, AnythingThrownBecomesOneLineAndCodeOne) {
  struct Case {
    std::function<int()> body;
    int code;
    const char* line;
  };
  // A thrown value that is not a std::exception, such as the int here, gets the generic line
  // rather than a message.
  const Case cases[] = {
      {[] { return 3; }, 3, ""},
      {[]() -> int { throw std::runtime_error("FILESA.CUR: broken"); }, 1, "tool: FILESA.CUR: broken\n"},
      {[]() -> int { throw std::bad_alloc(); }, 1, "tool: std::bad_alloc\n"},
      {[]() -> int { throw 42; }, 1, "tool: an unknown error ended the run\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_guarded("tool", c.body), c.code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
}

// A reader that went away makes a write fail with EPIPE instead of ending the program.
TEST(RunGuarded, AWriteToAPipeNoOneReadsIsAFailedWrite) {
  const int code = run_guarded("tool", [] {
    int fds[2];
    // Returning 2 when the pipe cannot be made keeps the check below from passing by accident.
    if (::pipe(fds) != 0) return 2;
    ::close(fds[0]);
    // Clearing errno first means an EPIPE left over from an earlier call cannot make the check
    // pass.
    errno = 0;
    const bool failed = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
    ::close(fds[1]);
    return failed ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace vardoke::core
