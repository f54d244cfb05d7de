// vardoke-mkgame writes a folder that vardoke accepts, in every layout and letter case.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

// Each parameter is a list of extra arguments given to vardoke-mkgame after the folder.
class MkgameOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(MkgameOptions, VardokeFindsTheGameFiles) {
  testkit::TempDir dir;
  const std::string folder = (dir.path() / "game").string();
  std::vector<std::string> args = {folder};
  for (const auto& a : GetParam()) args.push_back(a);
  // Makes the folder, then runs the game on it with --no-config and VARDOKE_NO_GUI, so the check
  // depends only on the files written there.
  const auto made = testkit::run_program(MKGAME_BIN, args);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const auto run = testkit::run_program(VARDOKE_BIN, {"--game-dir", folder, "--no-config"}, {{"VARDOKE_NO_GUI", "1"}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Game files found in " + folder), std::string::npos) << run.out;
}

// Covers the default layout, packed files, lowercase names, and three named layouts combined with
// the other switches in different orders.
INSTANTIATE_TEST_SUITE_P(All, MkgameOptions,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--sqz"},
                                           std::vector<std::string>{"--lowercase"},
                                           std::vector<std::string>{"--layout", "data-flvl"},
                                           std::vector<std::string>{"--layout", "flvl", "--lowercase", "--sqz"},
                                           std::vector<std::string>{"--layout", "plain", "--sqz", "--lowercase"}));

TEST(Mkgame, RejectsBadArguments) {
  // A missing folder argument, an unknown layout value and an unknown switch must each end with
  // exit code 2.
  EXPECT_EQ(testkit::run_program(MKGAME_BIN, {}).exit_code, 2);
  EXPECT_EQ(testkit::run_program(MKGAME_BIN, {"/tmp/x", "--layout", "sideways"}).exit_code, 2);
  EXPECT_EQ(testkit::run_program(MKGAME_BIN, {"/tmp/x", "--frobnicate"}).exit_code, 2);
}

}  // namespace
}  // namespace vardoke
