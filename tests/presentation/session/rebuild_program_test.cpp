// The in-place rebuild in the program: its self-test pauses level 1 at frame 5, rebuilds the window
// and the level for another mode and reports the game before and after, which must be the same.
#include <gtest/gtest.h>

#include <sstream>

#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

struct RebuildCase {
  const char* name;
  std::vector<std::string> style;  // the options the level starts with
  const char* switch_name;         // VARDOKE_REINIT_ENHANCED or VARDOKE_REINIT_CLASSIC
  const char* line;                // the rebuild's line
  int enhanced;                    // in the report
  int window_width;
};

void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class RebuildSelfTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildSelfTest, KeepsThePlayerAndTheEntities) {
  const RebuildCase& c = GetParam();
  testkit::TempDir dir;
  const auto report = dir.path() / "r.txt";
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--level", "1",
                                "--play-frames", "100", "--music-device", "opl"};
  args.insert(args.end(), c.style.begin(), c.style.end());
  const auto run = testkit::run_program(VARDOKE_BIN, args,
                                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                                         {"VARDOKE_UNTHROTTLED", "1"}, {"VARDOKE_REINIT_TEST", report.string()},
                                         {c.switch_name, "1"}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
  std::istringstream line(testkit::read_text_file(report));
  int w = 0, h = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, n0 = 0, n1 = 0, enhanced = 0, smooth = 0;
  unsigned c0 = 0, c1 = 0;
  std::string profile;
  ASSERT_TRUE(line >> w >> h >> x0 >> y0 >> x1 >> y1 >> n0 >> n1 >> c0 >> c1 >> enhanced >> smooth >> profile) << run.err;
  EXPECT_EQ(c.window_width, w);
  EXPECT_EQ(x0, x1);
  EXPECT_EQ(y0, y1);
  EXPECT_GT(n0, 0);
  EXPECT_EQ(n0, n1);
  EXPECT_EQ(c0, c1);
  EXPECT_EQ(c.enhanced, enhanced);
  EXPECT_EQ(c.enhanced, smooth);
  // The level ended after the report: no frame after the rebuild was stepped.
  EXPECT_EQ(run.err.find("game: level 2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RebuildSelfTest,
    ::testing::Values(RebuildCase{"to_enhanced", {}, "VARDOKE_REINIT_ENHANCED", "display: rebuilt in place at scale 4 (", 1, 1280},
                      RebuildCase{"to_classic", {"--profile", "hd", "--window", "1280x800"}, "VARDOKE_REINIT_CLASSIC",
                                  "display: rebuilt in place at scale 1 (", 0, 1280}),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

// A member the level does without is named when the level starts, not again when the rebuild reads the
// level anew.
TEST(RebuildSelfTestWithoutAMember, NamesTheMemberOnce) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game", {}, {"GROT1.MAT"});
  const auto report = dir.path() / "r.txt";
  const auto run = testkit::run_program(VARDOKE_BIN,
                                        {"--game-dir", game.string(), "--no-config", "--play", "--level", "1",
                                         "--play-frames", "100", "--music-device", "opl"},
                                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                                         {"VARDOKE_UNTHROTTLED", "1"}, {"VARDOKE_REINIT_TEST", report.string()},
                                         {"VARDOKE_REINIT_ENHANCED", "1"}});
  EXPECT_EQ(0, run.exit_code) << run.err;
  ASSERT_NE(run.err.find("display: rebuilt in place"), std::string::npos) << run.err;
  const std::string line = "vardoke: " + game.string() +
                           ": GROT1.MAT: not in any of the game's archives; level 1 is drawn without it\n";
  const auto at = run.err.find(line);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vardoke
