#include "core/guarded_run.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vardoke::core
