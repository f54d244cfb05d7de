// `vardoke --play` against `vardoke-sim`: with the dummy video driver and no pacing, a windowed run of
// a replay writes the trace the headless runner writes, byte for byte; and the one-pass runs end with
// their exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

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

struct PlayRun {
  std::string level;
  std::vector<std::string> args;  // for both programs
  Env env;
  std::string replay;             // a file, or empty
  std::string frames;             // a frame limit, or empty
  std::vector<std::string> play_only;  // for the windowed run alone
};

// The trace of both programs for one run.
std::pair<std::string, std::string> traces(const PlayRun& run) {
  testkit::TempDir dir;
  const auto windowed = dir.path() / "windowed.jsonl";
  const auto headless = dir.path() / "headless.jsonl";
  std::vector<std::string> common = run.args;
  if (!run.replay.empty()) common.insert(common.end(), {"--replay", run.replay});
  std::vector<std::string> play = common;
  play.insert(play.end(), run.play_only.begin(), run.play_only.end());
  std::vector<std::string> sim = common;
  if (!run.frames.empty()) {
    play.insert(play.end(), {"--play-frames", run.frames});
    sim.insert(sim.end(), {"--frames", run.frames});
  }
  play.insert(play.end(), {"--trace", windowed.string()});
  sim.insert(sim.end(), {"--game-dir", game_dir().string(), "--level", run.level, "--trace", headless.string()});
  const auto a = testkit::run_program(VARDOKE_BIN, play_args(run.level, play), headless_env(run.env));
  EXPECT_EQ(0, a.exit_code) << a.err;
  const auto b = testkit::run_program(SIM_BIN, sim, run.env);
  EXPECT_EQ(0, b.exit_code) << b.err;
  return {testkit::read_text_file(windowed), testkit::read_text_file(headless)};
}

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
                    std::filesystem::exists(replay) ? replay : "", sc.frames, {}};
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

// A walk to the right with a jump and a swing, on every platform level, classic and enhanced.
class Walks : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(Walks, WindowedTraceIsTheHeadlessTrace) {
  const auto [level, enhanced] = GetParam();
  testkit::TempDir dir;
  const auto replay = dir.write("walk.jsonl",
                                "{\"time_ms\":55,\"key\":\"right\",\"action\":\"press\"}\n"
                                "{\"time_ms\":1100,\"key\":\"up\",\"action\":\"press\"}\n"
                                "{\"time_ms\":1210,\"key\":\"up\",\"action\":\"release\"}\n"
                                "{\"time_ms\":2200,\"key\":\"attack\",\"action\":\"press\"}\n"
                                "{\"time_ms\":2310,\"key\":\"attack\",\"action\":\"release\"}\n"
                                "{\"time_ms\":6600,\"key\":\"right\",\"action\":\"release\"}\n");
  PlayRun run{level, {}, {}, replay.string(), "", {}};
  // The smallest HD scale keeps the run quick; the rules do not see the scale.
  if (enhanced) {
    run.args = {"--enhanced"};
    run.play_only = {"--render-scale", "2"};
  }
  const auto [windowed, headless] = traces(run);
  EXPECT_FALSE(windowed.empty());
  EXPECT_EQ(headless, windowed);
}

INSTANTIATE_TEST_SUITE_P(PlatformLevels, Walks,
                         ::testing::Combine(::testing::Values("1", "3", "5", "7"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                           return std::string("level") + std::get<0>(info.param) +
                                  (std::get<1>(info.param) ? "_enhanced" : "_classic");
                         });

std::size_t line_count(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(OnePassRuns, LevelsAndTheirExitCodes) {
  const auto level3 = testkit::run_program(VARDOKE_BIN, play_args("3", {"--play-frames", "2"}), headless_env());
  EXPECT_EQ(0, level3.exit_code) << level3.err;
  EXPECT_NE(level3.err.find("game: level 3 (internal 5)\n"), std::string::npos) << level3.err;
  EXPECT_NE(level3.err.find("menu: no menu model - ESC falls back to quit-to-title\n"), std::string::npos);
  // The boss arenas are not in this build: the fight counts as lost, which ends a one-pass run with 0.
  const auto boss = testkit::run_program(VARDOKE_BIN, play_args("2", {"--play-frames", "5"}), headless_env());
  EXPECT_EQ(0, boss.exit_code) << boss.err;
  EXPECT_NE(boss.err.find("boss: the boss levels are not in this build\n"), std::string::npos) << boss.err;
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

TEST(OnePassRuns, ACaptureFileThatCannotBeOpenedIsNamed) {
  testkit::TempDir dir;
  const auto trace = dir.path() / "none" / "t.jsonl";
  const auto run = testkit::run_program(VARDOKE_BIN, play_args("1", {"--play-frames", "3", "--trace", trace.string()}),
                                        headless_env());
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(run.err.find("vardoke: cannot write " + trace.string() + "\n"), std::string::npos) << run.err;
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
