// scripts/check-env-table on a small tree: a README whose table lists every variable the code reads
// passes; a variable without a row and a row nothing reads each fail with a line that says what to do.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

const std::string kScript = std::string(VARDOKE_TEST_SOURCE_DIR) + "/scripts/check-env-table";

constexpr const char* kReadme =
    "# x\n\n## Environment variables\n\n| Variable | What it does | Read by |\n|---|---|---|\n"
    "| `VARDOKE_ONE` | one | vardoke |\n| `VARDOKE_GOLDEN` | goldens | the tests |\n\n## Next\n";

struct Case {
  const char* name;
  const char* file;
  const char* text;
  const char* expected;  // the start of the report line; empty when the tree stays clean
};

class EnvTableCheck : public ::testing::TestWithParam<Case> {};

TEST_P(EnvTableCheck, FindsUnlistedAndStaleVariables) {
  const Case& c = GetParam();
  testkit::TempDir root;
  root.write("README.md", kReadme);
  root.write("src/core/switches.cpp", "const char* a = std::getenv(\"VARDOKE_ONE\");\n");
  root.write("tests/core/golden.cpp", "// VARDOKE_GOLDEN=1 rewrites\n");
  root.write(c.file, c.text);

  const auto run = testkit::run_program(kScript, {root.path().string()});
  if (*c.expected == '\0') {
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_EQ(run.err.rfind(std::string("env-table: ") + c.expected, 0), 0u) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, EnvTableCheck,
    ::testing::Values(
        Case{"clean", "tools/sim.cpp", "// reads VARDOKE_ONE too\n", ""},
        Case{"build_switch", "src/app/version.cpp", "#ifndef VARDOKE_BUILD_NAME\n#define VARDOKE_BUILD_NAME \"x\"\n#endif\n",
             ""},
        Case{"unlisted_in_src", "src/app/extra.cpp", "std::getenv(\"VARDOKE_TWO\");\n",
             "VARDOKE_TWO (named in src/app/extra.cpp) has no row in README.md's table under \"## Environment "
             "variables\": add the row | `VARDOKE_TWO` | what it does | which program reads it |"},
        Case{"unlisted_in_tools", "tools/sim.cpp", "std::getenv(\"VARDOKE_THREE\");\n",
             "VARDOKE_THREE (named in tools/sim.cpp)"},
        Case{"stale_row", "src/core/switches.cpp", "// nothing\n",
             "VARDOKE_ONE has a row in README.md's table under \"## Environment variables\" but nothing reads it"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
