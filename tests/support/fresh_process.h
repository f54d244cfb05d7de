#pragma once
// Runs a check in a freshly started copy of the test program, for what a process makes once and
// keeps (the shared upscale pool): there no earlier test of the same program has touched it, whatever
// order the tests run in. The check returns what it found wrong, empty when all is well; a non-empty
// answer fails the calling test and is shown in its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vardoke::testkit {

template <typename Check>
void expect_in_fresh_process(const Check& check) {
  // "threadsafe" starts the program again (filtered to this test) instead of forking this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string wrong = check();
        std::fputs(wrong.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(wrong.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace vardoke::testkit
