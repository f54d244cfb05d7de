// The boss arenas in the program's window under SDL's dummy drivers: the windowed trace of a replay is
// the one vardoke-sim writes (classic, HD and a widescreen window), a won fight goes on through its
// victory, fade and tally, the screenshots have the HUD they should, and a missing arena is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_env.h"
#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::Env;
using testkit::headless_env;

const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

std::string replay_path() {
  return std::string(VARDOKE_TEST_SOURCE_DIR) + "/tests/presentation/arena/scenarios/boss_l6_launch_hits_win.replay.jsonl";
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

// The tally is the platform levels' own: its shots go to a folder it makes, as theirs do.
TEST(BossWindow, AWonFightPlaysItsVictoryFadeAndTally) {
  for (const char* level : {"2", "4", "6"}) {
    testkit::TempDir dir;
    const auto tally = dir.path() / "made" / "for" / "tally";
    const auto run = testkit::run_program(
        VARDOKE_BIN, play_args(level, {"--replay", replay_path()}),
        headless_env({{"VARDOKE_FORCE_WIN", "3"}, {"VARDOKE_STOP_AFTER_LEVEL", "1"}, {"VARDOKE_DUMP_TALLY", tally.string()}}));
    EXPECT_EQ(0, run.exit_code) << run.err;
    EXPECT_TRUE(std::filesystem::exists(tally / "tally_000.png")) << level << run.err;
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

// An HD widescreen window widens the arena: the shot is s * (320 + 2m) x 200 * s, the margins continue
// the arena (mirrored, fading outwards) and are not black next to it.
TEST(BossWindow, AWidescreenShotShowsTheArenaWidened) {
  for (const char* forced : {"", "40"}) {
    testkit::TempDir dir;
    const auto shot = dir.path() / "w.png";
    Env extra;
    if (*forced != 0) extra.emplace_back("VARDOKE_WS_FORCE_MARGIN", forced);
    const auto run = testkit::run_program(
        VARDOKE_BIN,
        play_args("2", {"--replay", replay_path(), "--play-shot-frame", "60", "--play-shot", shot.string(), "--enhanced",
                        "--hd-profile", "xbrz", "--aspect", "widescreen", "--window", "1680x720"}),
        headless_env(extra));
    ASSERT_EQ(0, run.exit_code) << run.err;
    const auto png = testkit::read_png(shot);
    ASSERT_TRUE(png) << run.err;
    EXPECT_GT(png->width, 640) << forced;
    ASSERT_EQ(0, png->height % 200);
    const int s = png->height / 200;
    ASSERT_GT(s, 0);
    const int margin = (png->width / s - 320) / 2;
    EXPECT_EQ(png->width, s * (320 + 2 * margin));
    EXPECT_GT(margin, 0);
    if (*forced != 0) {
      EXPECT_EQ(40, margin);
    }
    // Just left of the arena, down the middle rows, the margin shows the arena's mirrored edge.
    int lit = 0;
    const std::size_t x = static_cast<std::size_t>(s * margin - 1);
    for (int y = 20 * s; y < 180 * s; ++y) {
      const std::uint8_t* p = &png->rgba[(static_cast<std::size_t>(y) * png->width + x) * 4];
      if (p[0] + p[1] + p[2] > 0) ++lit;
    }
    EXPECT_GT(lit, 0) << forced;
  }
}

// The paused arena at frame 60: classic, HD letterboxed and HD stretched over the whole window (a
// logical size of 0 x 0 must not divide by zero). The window is saved, so classic output is the
// 320x200 picture at the window's scale. Left of the rows the menu box is dark.
TEST(BossWindow, ThePauseShotSavesThePausedArenaAndEndsTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {"classic", {}, 960, 600},
      {"hd", {"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2"}, 640, 400},
      {"stretch", {"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2", "--aspect", "stretch", "--window", "900x400"}, 900, 400},
  };
  for (const Case& c : cases) {
    testkit::TempDir dir;
    const auto shot = dir.path() / "p.png";
    std::vector<std::string> more{"--replay", replay_path()};
    more.insert(more.end(), c.args.begin(), c.args.end());
    const auto run = testkit::run_program(VARDOKE_BIN, play_args("4", more),
                                          headless_env({{"VARDOKE_BOSS_PAUSE_SHOT", shot.string()}}));
    EXPECT_EQ(0, run.exit_code) << c.name << run.err;
    const auto png = testkit::read_png(shot);
    ASSERT_TRUE(png) << c.name << run.err;
    EXPECT_EQ(c.width, png->width) << c.name;
    EXPECT_EQ(c.height, png->height) << c.name;
    const std::size_t x = static_cast<std::size_t>(png->width) * 22 / 100;
    const std::size_t y = static_cast<std::size_t>(png->height) * 62 / 100;
    const std::uint8_t* box = &png->rgba[(y * static_cast<std::size_t>(png->width) + x) * 4];
    EXPECT_LT(box[0] + box[1] + box[2], 120) << c.name;
  }
}

// Paused in a widescreen window the arena goes on into the margins instead of black bars.
TEST(BossWindow, TheWidescreenPauseShotShowsTheArenaWidened) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "p.png";
  const auto run = testkit::run_program(
      VARDOKE_BIN,
      play_args("4", {"--replay", replay_path(), "--enhanced", "--hd-profile", "xbrz", "--aspect", "widescreen",
                      "--window", "1680x720"}),
      headless_env({{"VARDOKE_BOSS_PAUSE_SHOT", shot.string()}}));
  EXPECT_EQ(0, run.exit_code) << run.err;
  const auto png = testkit::read_png(shot);
  ASSERT_TRUE(png) << run.err;
  ASSERT_EQ(1680, png->width);
  ASSERT_EQ(720, png->height);
  // The left tenth of the window, below the HUD band: the dimmed, mirrored arena.
  long lit = 0;
  for (int y = 120; y < 700; ++y) {
    for (int x = 0; x < 168; ++x) {
      const std::uint8_t* p = &png->rgba[(static_cast<std::size_t>(y) * 1680 + static_cast<std::size_t>(x)) * 4];
      lit += p[0] + p[1] + p[2];
    }
  }
  EXPECT_GT(lit, 0);
}

// vardoke-sim draws tick F as the window shows it at --play-shot-frame F + 1, on all three arenas; at
// --scale 2 the HD canvas is twice the size.
TEST(BossWindow, TheSimsShotIsTheWindowsClassicShot) {
  testkit::TempDir dir;
  for (const char* level : {"2", "4", "6"}) {
    const auto window = dir.path() / "w.png";
    const auto sim = dir.path() / "s.png";
    const auto hd = dir.path() / "h.png";
    const auto shown = testkit::run_program(
        VARDOKE_BIN, play_args(level, {"--replay", replay_path(), "--play-shot", window.string(), "--play-shot-frame", "60"}),
        headless_env());
    ASSERT_EQ(0, shown.exit_code) << shown.err;
    const std::vector<std::string> base{"--game-dir", game_dir().string(), "--level", level, "--replay", replay_path()};
    auto with = [&](std::vector<std::string> more) {
      std::vector<std::string> args = base;
      args.insert(args.end(), more.begin(), more.end());
      return testkit::run_program(SIM_BIN, args, headless_env());
    };
    ASSERT_EQ(0, with({"--shot", "59", sim.string()}).exit_code);
    ASSERT_EQ(0, with({"--shot", "59", hd.string(), "--scale", "2", "--profile", "xbrz"}).exit_code);
    const auto w = testkit::read_png(window);
    const auto s = testkit::read_png(sim);
    const auto h = testkit::read_png(hd);
    ASSERT_TRUE(w && s && h);
    EXPECT_EQ(320, s->width);
    EXPECT_EQ(w->rgba, s->rgba) << level;
    EXPECT_EQ(640, h->width);
    EXPECT_EQ(400, h->height);
  }
}

// Render scale 3 chosen in the pause's video screen and applied: the arena's window is rebuilt in
// place on the next paused frame and the fight goes on.
TEST(BossWindow, AnAppliedRenderScaleRebuildsTheArenaInPlace) {
  testkit::TempDir dir;
  const auto run = testkit::run_program(
      VARDOKE_BIN, play_args("6", {"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2"}),
      headless_env({{"XDG_CONFIG_HOME", dir.path().string()},
                    {"VARDOKE_MENU_SCRIPT", "wait esc down enter down down enter down down right esc esc enter wait esc wait quit"}}));
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("display: rebuilt in place at scale 3")) << run.err;
}

// A scripted report from level 2: F5 opens the form over the fight, the description is typed, Back
// asks to save and Return saves. The report has the boss's section and no collision picture.
TEST(BossWindow, TheBugReportKeyWritesABossReport) {
  testkit::TempDir dir;
  const auto bugs = dir.path() / "bugs";
  const auto run = testkit::run_program(
      VARDOKE_BIN, play_args("2", {}),
      headless_env({{"VARDOKE_BUG_DIR", bugs.string()},
                    {"VARDOKE_MENU_SCRIPT", "wait f5 wait down down enter type:jaw_stuck ctrlenter esc enter wait quit"}}));
  EXPECT_NE(std::string::npos, run.out.find("bug report: ")) << run.out << run.err;
  EXPECT_NE(std::string::npos, run.out.find("_L2_S0")) << run.out;
  std::filesystem::path folder;
  for (const auto& entry : std::filesystem::directory_iterator(bugs)) folder = entry.path();
  ASSERT_FALSE(folder.empty());
  const std::string report = testkit::read_text_file(folder / "report.md");
  EXPECT_NE(std::string::npos, report.find("## Boss fight")) << report;
  EXPECT_NE(std::string::npos, report.find("jaw stuck")) << report;
  EXPECT_TRUE(std::filesystem::exists(folder / "screenshot.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "screenshot_collision.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "screenshot_presented.png"));  // classic 320x200
}

// A game folder without the arena's sheet is damaged: the run says so and ends with a failure code.
TEST(BossWindow, AMissingBossSheetIsReportedAndEndsTheRunWithAFailureCode) {
  testkit::TempDir dir;
  const auto folder = testkit::write_synthetic_game(dir.path() / "game", {}, {"L6SPR.MAT"});
  const auto run = testkit::run_program(
      VARDOKE_BIN, {"--game-dir", folder.string(), "--no-config", "--play", "--level", "6", "--play-frames", "50"},
      headless_env());
  EXPECT_EQ(1, run.exit_code) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("vardoke: " + folder.string() + ": L6SPR.MAT: not in any of the game's archives\n"))
      << run.err;
}

}  // namespace
}  // namespace vardoke
