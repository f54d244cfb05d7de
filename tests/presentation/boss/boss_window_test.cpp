// The boss arenas in the program's window under SDL's dummy drivers: the windowed trace of a replay is
// the one vardoke-sim writes (classic, HD and a widescreen window), a won fight goes on through its
// victory, fade and tally, the screenshots have the HUD they should, and a missing arena is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const std::filesystem::path& game_dir() {
  static testkit::TempDir dir;
  static const std::filesystem::path folder = testkit::write_synthetic_game(dir.path() / "game");
  return folder;
}

std::string replay_path() {
  return std::string(VARDOKE_TEST_SOURCE_DIR) + "/tests/presentation/boss/scenarios/boss_l6_launch_hits_win.replay.jsonl";
}

Env headless_env(Env extra = {}) {
  Env env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"VARDOKE_UNTHROTTLED", "1"}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<std::string> play_args(const std::string& level, std::vector<std::string> more) {
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--level", level};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(BossWindow, TheWindowedTraceIsTheSimsInEveryOutputMode) {
  testkit::TempDir dir;
  const std::vector<std::vector<std::string>> modes = {
      {}, {"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2"}, {"--aspect", "widescreen", "--window", "1680x720"}};
  for (const char* level : {"2", "4", "6"}) {
    const auto sim_trace = dir.path() / (std::string("sim") + level + ".jsonl");
    const auto sim = testkit::run_program(SIM_BIN, {"--game-dir", game_dir().string(), "--level", level, "--replay",
                                                    replay_path(), "--frames", "90", "--trace", sim_trace.string()},
                                          headless_env());
    ASSERT_EQ(0, sim.exit_code) << sim.err;
    const std::string expected = testkit::read_text_file(sim_trace);
    ASSERT_FALSE(expected.empty());
    for (const auto& mode : modes) {
      const auto trace = dir.path() / "window.jsonl";
      std::vector<std::string> more{"--replay", replay_path(), "--play-frames", "90", "--trace", trace.string()};
      more.insert(more.end(), mode.begin(), mode.end());
      const auto run = testkit::run_program(VARDOKE_BIN, play_args(level, more), headless_env());
      EXPECT_EQ(0, run.exit_code) << run.err;
      EXPECT_EQ(expected, testkit::read_text_file(trace)) << level << " " << (mode.empty() ? "classic" : mode[0]);
    }
  }
}

TEST(BossWindow, AWonFightPlaysItsVictoryFadeAndTally) {
  for (const char* level : {"2", "4", "6"}) {
    testkit::TempDir dir;
    const auto run = testkit::run_program(
        VARDOKE_BIN, play_args(level, {"--replay", replay_path()}),
        headless_env({{"VARDOKE_FORCE_WIN", "3"}, {"VARDOKE_STOP_AFTER_LEVEL", "1"}, {"VARDOKE_DUMP_TALLY", dir.path().string()}}));
    EXPECT_EQ(0, run.exit_code) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tally_000.png")) << level << run.err;
  }
}

TEST(BossWindow, ScreenshotsShowTheClassicDigitsOrTheHdHud) {
  testkit::TempDir dir;
  const auto classic = dir.path() / "c.png";
  const auto hd = dir.path() / "h.png";
  const auto base = play_args("2", {"--replay", replay_path(), "--play-shot-frame", "60"});
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return testkit::run_program(VARDOKE_BIN, args, headless_env());
  };
  ASSERT_EQ(0, with({"--play-shot", classic.string()}).exit_code);
  ASSERT_EQ(0, with({"--play-shot", hd.string(), "--enhanced", "--render-scale", "2"}).exit_code);
  const auto c = testkit::read_png(classic);
  const auto h = testkit::read_png(hd);
  ASSERT_TRUE(c && h);
  EXPECT_EQ(320, c->width);
  EXPECT_EQ(200, c->height);
  EXPECT_EQ(640, h->width);
  EXPECT_EQ(400, h->height);
  // The classic digits "03" in colour 15 stand left of x 64 on rows 1..7; the HD HUD erased the baked
  // text and frames the bar in light grey at its right end.
  bool digit_pixel = false;
  for (int y = 0; y < 8; ++y) {
    for (int x = 48; x < 64; ++x) digit_pixel = digit_pixel || c->rgba[(static_cast<std::size_t>(y) * 320 + x) * 4] > 200;
  }
  EXPECT_TRUE(digit_pixel);
  const std::uint8_t* frame = &h->rgba[(static_cast<std::size_t>(1) * 640 + 637) * 4];
  EXPECT_EQ(235, frame[0]);
}

// A game folder without the arena's sheet is damaged: the run says so and ends with a failure code.
TEST(BossWindow, AMissingBossSheetIsReportedAndEndsTheRunWithAFailureCode) {
  testkit::TempDir dir;
  const auto folder = testkit::write_synthetic_game(dir.path() / "game", {}, {"L6SPR.MAT"});
  const auto run = testkit::run_program(
      VARDOKE_BIN, {"--game-dir", folder.string(), "--no-config", "--play", "--level", "6", "--play-frames", "50"},
      headless_env());
  EXPECT_EQ(1, run.exit_code) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("boss: could not load arena assets\n")) << run.err;
}

}  // namespace
}  // namespace vardoke
