// `vardoke --play` against `vardoke-sim`: with the dummy video driver and no pacing, a windowed run of
// a replay writes the trace the headless runner writes, byte for byte; and the one-pass runs end with
// their exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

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

std::vector<std::string> play_args(const std::string& level, std::vector<std::string> more) {
  std::vector<std::string> args{"--game-dir", game_dir().string(), "--no-config", "--play", "--level", level};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct PlayRun {
  std::string level;
  std::vector<std::string> args;  // for both programs
  Env env;
  std::string replay;             // a file, or empty
  std::string frames;             // a frame limit, or empty
  std::vector<std::string> play_only;  // for the windowed run alone
  std::vector<std::string> sim_only;   // for the headless run alone
};

struct Traces {
  std::string windowed, headless;
};

// The trace of both programs for one run; with `draw_logs`, also their draw logs.
Traces traces(const PlayRun& run, Traces* draw_logs = nullptr) {
  testkit::TempDir dir;
  const auto windowed = dir.path() / "windowed.jsonl";
  const auto headless = dir.path() / "headless.jsonl";
  const auto windowed_log = dir.path() / "windowed_draw.jsonl";
  const auto headless_log = dir.path() / "headless_draw.jsonl";
  std::vector<std::string> common = run.args;
  if (!run.replay.empty()) common.insert(common.end(), {"--replay", run.replay});
  std::vector<std::string> play = common;
  play.insert(play.end(), run.play_only.begin(), run.play_only.end());
  std::vector<std::string> sim = common;
  sim.insert(sim.end(), run.sim_only.begin(), run.sim_only.end());
  if (!run.frames.empty()) {
    play.insert(play.end(), {"--play-frames", run.frames});
    sim.insert(sim.end(), {"--frames", run.frames});
  }
  play.insert(play.end(), {"--trace", windowed.string()});
  sim.insert(sim.end(), {"--game-dir", game_dir().string(), "--level", run.level, "--trace", headless.string()});
  Env play_env = run.env;
  // One level is compared: the session would go on into the next level, which writes its own trace.
  play_env.push_back({"VARDOKE_STOP_AFTER_LEVEL", "1"});
  Env sim_env = headless_env(run.env);
  if (draw_logs != nullptr) {
    play_env.push_back({"VARDOKE_DRAW_LOG", windowed_log.string()});
    sim_env.push_back({"VARDOKE_DRAW_LOG", headless_log.string()});
  }
  const auto a = testkit::run_program(VARDOKE_BIN, play_args(run.level, play), headless_env(play_env));
  EXPECT_EQ(0, a.exit_code) << a.err;
  const auto b = testkit::run_program(SIM_BIN, sim, sim_env);
  EXPECT_EQ(0, b.exit_code) << b.err;
  if (draw_logs != nullptr) *draw_logs = {testkit::read_text_file(windowed_log), testkit::read_text_file(headless_log)};
  return {testkit::read_text_file(windowed), testkit::read_text_file(headless)};
}

std::size_t line_count(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

std::string scenario(const char* name) {
  return (std::filesystem::path(VARDOKE_SCENARIO_DIR) / (std::string(name) + ".replay.jsonl")).string();
}

struct ScenarioRun {
  const char* name;
  const char* level;
  const char* start_screen;
  const char* frames;  // "" until the level ends
  Env env;
};

class ScenarioReplays : public ::testing::TestWithParam<ScenarioRun> {};

TEST_P(ScenarioReplays, WindowedTraceIsTheHeadlessTrace) {
  const ScenarioRun& sc = GetParam();
  const std::string replay = scenario(sc.name);
  const PlayRun run{sc.level, {"--start-screen", sc.start_screen}, sc.env,
                    std::filesystem::exists(replay) ? replay : "", sc.frames, {}, {}};
  const auto [windowed, headless] = traces(run);
  EXPECT_FALSE(windowed.empty());
  EXPECT_EQ(headless, windowed);
}

const ScenarioRun kScenarioRuns[] = {
    {"walk_jump_edge", "1", "0", "", {}},
    {"cave_power_ups", "1", "7", "", {}},
    {"secret_area", "1", "5", "", {}},
    {"monster_knocked_stunned_killed", "1", "17", "", {}},
    {"level1_exit_45_food", "1", "18", "", {{"VARDOKE_FORCE_FOOD", "45"}}},
    {"level1_exit_44_food", "1", "18", "80", {{"VARDOKE_FORCE_FOOD", "44"}}},
    {"level3_warp", "5", "9", "", {{"VARDOKE_START_XY", "118,60"}}},
    {"level3_descent", "5", "17", "", {{"VARDOKE_FORCE_L3_DESCENT", "1"}}},
    {"level7_warp", "7", "18", "", {{"VARDOKE_FORCE_FOOD", "45"}, {"VARDOKE_START_XY", "240,100"}}},
};

INSTANTIATE_TEST_SUITE_P(Synthetic, ScenarioReplays, ::testing::ValuesIn(kScenarioRuns),
                         [](const ::testing::TestParamInfo<ScenarioRun>& info) { return std::string(info.param.name); });

// A walk to the right with a jump and a swing.
std::filesystem::path write_walk(const testkit::TempDir& dir) {
  return dir.write("walk.jsonl",
                   "{\"time_ms\":55,\"key\":\"right\",\"action\":\"press\"}\n"
                   "{\"time_ms\":1100,\"key\":\"up\",\"action\":\"press\"}\n"
                   "{\"time_ms\":1210,\"key\":\"up\",\"action\":\"release\"}\n"
                   "{\"time_ms\":2200,\"key\":\"attack\",\"action\":\"press\"}\n"
                   "{\"time_ms\":2310,\"key\":\"attack\",\"action\":\"release\"}\n"
                   "{\"time_ms\":6600,\"key\":\"right\",\"action\":\"release\"}\n");
}

// The walk on every platform level, classic and enhanced.
class Walks : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(Walks, WindowedTraceIsTheHeadlessTrace) {
  const auto [level, enhanced] = GetParam();
  testkit::TempDir dir;
  PlayRun run{level, {}, {}, write_walk(dir).string(), "", {}, {}};
  // The smallest HD scale keeps the run quick; the rules do not see the scale.
  if (enhanced) {
    run.args = {"--enhanced"};
    run.play_only = {"--render-scale", "2"};
  }
  const auto [windowed, headless] = traces(run);
  EXPECT_FALSE(windowed.empty());
  EXPECT_EQ(headless, windowed);
}

// Enhanced at scale 2 with the HD face, plainly and in smooth sub-frames: the game and the sim's
// window draw the same things (the draw log) and the trace stays the headless one.
class PresentedWalks : public ::testing::TestWithParam<const char*> {};

TEST_P(PresentedWalks, GameAndSimWindowDrawAndTraceAlike) {
  const std::string smooth = GetParam();
  testkit::TempDir dir;
  PlayRun run{"1", {"--enhanced"}, {}, write_walk(dir).string(), "", {"--render-scale", "2"},
              {"--present", "--scale", "2", "--smooth", smooth}};
  if (smooth != "0") run.env = {{"VARDOKE_FORCE_SMOOTH", "1"}, {"VARDOKE_SMOOTH_SUBFRAMES", smooth}};
  Traces logs;
  const auto [windowed, headless] = traces(run, &logs);
  EXPECT_EQ(headless, windowed);
  EXPECT_EQ(logs.headless, logs.windowed);
  // One line per tick, or one per sub-frame numbered from 1.
  const std::size_t frames = line_count(windowed);
  const std::size_t per_tick = smooth == "0" ? 1 : static_cast<std::size_t>(std::stoi(smooth));
  EXPECT_EQ(frames * per_tick, line_count(logs.windowed));
  const std::string first = smooth == "0" ? "{\"f\":0,\"sub\":0," : "{\"f\":0,\"sub\":1,";
  EXPECT_EQ(first, logs.windowed.substr(0, first.size()));
}

INSTANTIATE_TEST_SUITE_P(Smooth, PresentedWalks, ::testing::Values("0", "3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("subframes_") + info.param;
                         });

INSTANTIATE_TEST_SUITE_P(PlatformLevels, Walks,
                         ::testing::Combine(::testing::Values("1", "3", "5", "7"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                           return std::string("level") + std::get<0>(info.param) +
                                  (std::get<1>(info.param) ? "_enhanced" : "_classic");
                         });

TEST(OnePassRuns, LevelsAndTheirExitCodes) {
  const auto level3 = testkit::run_program(VARDOKE_BIN, play_args("3", {"--play-frames", "2"}), headless_env());
  EXPECT_EQ(0, level3.exit_code) << level3.err;
  EXPECT_NE(level3.err.find("game: level 3 (internal 5)\n"), std::string::npos) << level3.err;
  // The level has its pause menu: Escape does not fall back to the title.
  EXPECT_EQ(level3.err.find("ESC falls back to quit-to-title"), std::string::npos) << level3.err;
  // A boss arena stopped by the frame limit ends a one-pass run with 0.
  const auto boss = testkit::run_program(VARDOKE_BIN, play_args("2", {"--play-frames", "5"}), headless_env());
  EXPECT_EQ(0, boss.exit_code) << boss.err;
  EXPECT_NE(boss.err.find("game: level 2 (internal 2)\n"), std::string::npos) << boss.err;
  const auto refused = testkit::run_program(VARDOKE_BIN, play_args("1", {"--play-shot-frame", "0"}), headless_env());
  EXPECT_EQ(2, refused.exit_code);
  EXPECT_NE(refused.err.find("vardoke: --play-shot-frame must be 1 or more\n"), std::string::npos) << refused.err;
}

TEST(OnePassRuns, ScreenshotFrame) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "s.png";
  const auto trace = dir.path() / "t.jsonl";
  const auto run = testkit::run_program(
      VARDOKE_BIN, play_args("1", {"--play-shot", shot.string(), "--play-shot-frame", "20", "--trace", trace.string()}),
      headless_env());
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(20u, line_count(testkit::read_text_file(trace)));
  EXPECT_EQ("\x89PNG", testkit::read_text_file(shot).substr(0, 4));
}

// In enhanced mode at scale 2 the shot shows the HD HUD: its bars and boxes painted into the canvas
// and its texts drawn at output resolution.
TEST(OnePassRuns, EnhancedScreenshotHasTheHdHud) {
  testkit::TempDir dir;
  const auto shot = dir.path() / "hd.png";
  const auto draw_log = dir.path() / "draw.jsonl";
  const auto run = testkit::run_program(
      VARDOKE_BIN,
      play_args("1", {"--enhanced", "--render-scale", "2", "--play-shot", shot.string(), "--play-shot-frame", "5"}),
      headless_env({{"VARDOKE_DRAW_LOG", draw_log.string()}}));
  ASSERT_EQ(0, run.exit_code) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture);
  ASSERT_EQ(640, picture->width);
  ASSERT_EQ(400, picture->height);
  const auto count = [&](std::int32_t rows, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    int n = 0;
    for (std::int32_t y = 0; y < rows; ++y) {
      for (std::int32_t x = 0; x < picture->width; ++x) {
        const std::uint8_t* p = &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4];
        n += p[0] == r && p[1] == g && p[2] == b;
      }
    }
    return n;
  };
  EXPECT_GT(count(60, 18, 18, 30), 200);   // the bars' dark interior
  EXPECT_GT(count(24, 235, 235, 235), 50);  // the labels, drawn crisp in light grey
  // A deterministic run draws one picture per tick: five lines for the five frames, sub 0.
  const std::string log = testkit::read_text_file(draw_log);
  EXPECT_EQ(5u, line_count(log));
  const std::string last = "{\"f\":4,\"sub\":0,";
  EXPECT_EQ(last, log.substr(log.rfind("{\"f\""), last.size()));
}

// A replay that holds no input (empty, binary, a trace) is said once and ends the run with 1; it
// never plays live in its place.
TEST(OnePassRuns, AReplayWithoutInputsEndsWithOne) {
  testkit::TempDir dir;
  const std::string binary("\x00\xFF\x89PNG\r\n\x1A\n\x00\x00", 12);
  for (const std::string& bytes : {std::string(), binary, std::string("{\"frame\":0}\n")}) {
    const auto replay = dir.write("r.jsonl", bytes);
    const auto run =
        testkit::run_program(VARDOKE_BIN, play_args("1", {"--replay", replay.string()}), headless_env());
    EXPECT_EQ(1, run.exit_code) << run.err;
    const std::string said = "contained no input events";
    const auto at = run.err.find(said);
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("game: level"), std::string::npos) << run.err;
  }
}

// A damaged lower-case copy beside the game's own FILESA.CUR is passed over, and said.
TEST(OnePassRuns, TheExactFileNameWinsOverADamagedCopy) {
  testkit::TempDir dir;
  const auto game = dir.path() / "game";
  std::filesystem::copy(game_dir(), game, std::filesystem::copy_options::recursive);
  dir.write("game/filesa.cur", std::string(4096, '\xEE'));
  std::vector<std::string> args = play_args("1", {"--play-frames", "2"});
  args[1] = game.string();
  const auto run = testkit::run_program(VARDOKE_BIN, args, headless_env());
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find("game files: " + game.string() + " holds FILESA.CUR and filesa.cur; using FILESA.CUR\n"),
            std::string::npos)
      << run.err;
}

TEST(OnePassRuns, ACaptureFileThatCannotBeOpenedIsNamed) {
  testkit::TempDir dir;
  const auto trace = dir.path() / "none" / "t.jsonl";
  const auto run = testkit::run_program(VARDOKE_BIN, play_args("1", {"--play-frames", "3", "--trace", trace.string()}),
                                        headless_env());
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find("vardoke: cannot write " + trace.string() + " (No such file or directory)\n"), std::string::npos)
      << run.err;
}

// A completed level fades out in 19 steps and counts the tally; each screen can be photographed.
TEST(OnePassRuns, LevelEndFadeAndTally) {
  testkit::TempDir dir;
  const auto fade = dir.path() / "fade";
  const auto tally = dir.path() / "tally";
  std::filesystem::create_directories(fade);
  std::filesystem::create_directories(tally);
  const auto with_tally = testkit::run_program(
      VARDOKE_BIN, play_args("1", {"--play-frames", "9"}),
      headless_env({{"VARDOKE_FORCE_LEVEL_COMPLETE", "0"}, {"VARDOKE_DUMP_TALLY", tally.string()}}));
  EXPECT_EQ(0, with_tally.exit_code) << with_tally.err;
  const auto with_fade = testkit::run_program(
      VARDOKE_BIN, play_args("1", {"--play-frames", "9"}),
      headless_env({{"VARDOKE_FORCE_LEVEL_COMPLETE", "0"}, {"VARDOKE_DUMP_LEVEL_FADE", fade.string()}}));
  EXPECT_EQ(0, with_fade.exit_code) << with_fade.err;
  for (int i = 0; i < 19; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "levelfade_%04d.png", i);
    EXPECT_TRUE(std::filesystem::exists(fade / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(fade / "levelfade_0019.png"));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::filesystem::exists(tally / ("tally_00" + std::to_string(i) + ".png"))) << i;
  EXPECT_FALSE(std::filesystem::exists(tally / "tally_008.png"));
}

}  // namespace
}  // namespace vardoke
