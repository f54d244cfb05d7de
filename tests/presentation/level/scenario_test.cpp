// Whole levels of the synthetic game played from recorded input, checked against text goldens: the
// trace lines on which anything but the frame numbers changed, and the outcome. Each scenario is also
// saved part-way, loaded into a fresh level and run on, which must give the same trace and random
// generator as the uninterrupted run. VARDOKE_UPDATE_GOLDENS=1 rewrites the goldens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/golden_switch.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "presentation/level/headless_run.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation {
namespace {

struct Scenario {
  const char* name;
  std::int32_t level;         // display level
  std::int32_t start_screen;
  std::int32_t frames;        // -1: until the level ends
  std::int32_t save_at;       // -1: the save cannot carry this scenario's state
  std::int32_t force_food;
  std::int32_t start_score;   // carried in from the level before
  const char* start_xy;       // VARDOKE_START_XY, or null
  bool descent_switch;        // VARDOKE_FORCE_L3_DESCENT
  // Player sprites expected at given frames (what the trace does not show).
  std::map<std::int32_t, std::int32_t> sprites;
};

std::filesystem::path scenario_dir() { return VARDOKE_SCENARIO_DIR; }

// The game folder, written once for all scenarios.
const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

struct RunOutput {
  HeadlessResult result;
  std::string trace;
  std::map<std::int32_t, std::int32_t> sprites;
};

RunOutput run_scenario(const Scenario& sc, const ReplayInputs& replay, const SaveState* resume = nullptr,
                       std::int32_t first_frame = 0, std::optional<SaveState>* save_out = nullptr) {
  testkit::TempDir dir;
  const auto trace_path = dir.path() / "trace.jsonl";
  std::FILE* trace = std::fopen(trace_path.string().c_str(), "wb");
  HeadlessRun run;
  run.game_dir = game_dir();
  run.display_level = sc.level;
  run.start_screen = sc.start_screen;
  run.frames = sc.frames;
  run.replay = &replay;
  run.trace = trace;
  run.force_food = sc.force_food;
  run.force_level3_descent = sc.descent_switch;
  run.start_xy = parse_start_position(sc.start_xy);
  run.score = sc.start_score;
  run.resume = resume;
  run.first_frame = first_frame;
  RunOutput out;
  if (save_out != nullptr) {
    run.save_at = sc.save_at;
    run.on_save = [save_out](const SaveState& save) {
      // Through the file's bytes, as a player's save goes.
      *save_out = parse_save_bytes(serialize_save_state(save));
      return save_out->has_value();
    };
  }
  run.after_frame = [&out, &sc](std::int32_t frame, const Loaded& level) {
    if (sc.sprites.count(frame)) out.sprites[frame] = level.state.player_sprite;
  };
  out.result = run_headless(run);
  std::fclose(trace);
  out.trace = testkit::read_text_file(trace_path);
  return out;
}

// The lines on which a field other than the frame numbers and the timer changed, and the outcome.
std::string condensed(const RunOutput& out) {
  std::string result;
  std::string previous;
  std::istringstream lines(out.trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t a = line.find(",\"screen\"");
    const std::size_t b = line.find(",\"timer\"");
    const std::size_t c = line.find(",\"cave_warp_freeze\"");
    const std::string key = line.substr(a, b - a) + line.substr(c);
    if (key != previous) result += line + "\n";
    previous = key;
  }
  const systems::SystemsState& s = out.result.state;
  char tail[200];
  std::snprintf(tail, sizeof tail, "outcome %s frames %d screen %d lives %d score %d food %d rng %u\n",
                headless_outcome_name(out.result.outcome), out.result.frames, s.screen, s.lives, s.score,
                s.food_count, out.result.rng);
  return result + tail;
}

// A scenario without a replay file plays with no input at all.
ReplayInputs load_replay(const Scenario& sc) {
  ReplayInputs replay;
  const auto path = scenario_dir() / (std::string(sc.name) + ".replay.jsonl");
  if (std::filesystem::exists(path)) {
    EXPECT_TRUE(load_replay_inputs(replay, path.string())) << path;
  }
  return replay;
}

class Scenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(Scenarios, MatchesItsGolden) {
  const Scenario& sc = GetParam();
  const ReplayInputs replay = load_replay(sc);
  const RunOutput out = run_scenario(sc, replay);
  ASSERT_TRUE(out.result.loaded);
  const std::string actual = condensed(out);
  const auto golden_path = scenario_dir() / (std::string(sc.name) + ".golden.txt");
  if (testkit::updating_goldens()) {
    std::ofstream(golden_path, std::ios::binary) << actual;
  }
  ASSERT_TRUE(std::filesystem::exists(golden_path)) << golden_path;
  EXPECT_EQ(testkit::read_text_file(golden_path), actual) << golden_path;
  for (const auto& [frame, sprite] : sc.sprites) {
    EXPECT_EQ(sprite, out.sprites.count(frame) ? out.sprites.at(frame) : -1) << "player sprite at frame " << frame;
  }
}

TEST_P(Scenarios, RunsTheSameTwice) {
  const Scenario& sc = GetParam();
  const ReplayInputs replay = load_replay(sc);
  const RunOutput a = run_scenario(sc, replay);
  const RunOutput b = run_scenario(sc, replay);
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_EQ(a.result.rng, b.result.rng);
}

TEST_P(Scenarios, SavedAndLoadedRunsOnTheSame) {
  const Scenario& sc = GetParam();
  if (sc.save_at < 0) GTEST_SKIP() << "the save does not carry this scenario's state";
  const ReplayInputs replay = load_replay(sc);
  const RunOutput whole = run_scenario(sc, replay);
  std::optional<SaveState> save;
  run_scenario(sc, replay, nullptr, 0, &save);
  ASSERT_TRUE(save);
  const RunOutput resumed = run_scenario(sc, replay, &*save, sc.save_at);
  // The uninterrupted trace from the save's frame on.
  std::size_t at = 0;
  for (std::int32_t i = 0; i < sc.save_at; ++i) at = whole.trace.find('\n', at) + 1;
  EXPECT_EQ(whole.trace.substr(at), resumed.trace);
  EXPECT_EQ(whole.result.rng, resumed.result.rng);
  EXPECT_EQ(whole.result.frames, resumed.result.frames);
}

const Scenario kScenarios[] = {
    // name, display level, start screen, frames, save at, food, score, start position, descent switch
    {"walk_jump_edge", 1, 0, -1, 50, -1, 0, nullptr, false, {}},
    // The door sprites on the two ticks after the door, three power-ups, the sign back out.
    {"cave_power_ups", 1, 7, -1, 70, -1, 0, nullptr, false, {{30, 44}, {31, 45}, {32, 46}}},
    // Into the pit of screen 5, a secret food, the launch at the left wall and out again.
    {"secret_area", 1, 5, -1, 30, -1, 0, nullptr, false, {}},
    {"monster_knocked_stunned_killed", 1, 17, -1, 40, -1, 0, nullptr, false, {}},
    // No input: the timer runs out, the player dies and respawns with 50, until no life is left.
    {"timer_death_last_life", 1, 0, -1, 9000, -1, 0, nullptr, false, {}},
    {"score_extra_life", 1, 0, -1, 10, -1, 9990, nullptr, false, {}},
    {"level1_exit_45_food", 1, 18, -1, 10, 45, 0, nullptr, false, {}},
    {"level1_exit_44_food", 1, 18, 80, 10, 44, 0, nullptr, false, {}},
    {"level3_warp", 5, 9, -1, 30, -1, 0, "118,60", false, {{11, 44}, {12, 45}}},
    // The save does not carry the trunk merged into screen 18.
    {"level3_descent", 5, 17, -1, -1, -1, 0, nullptr, true, {}},
    {"level7_warp", 7, 18, -1, 5, 45, 0, "240,100", false, {{11, 44}, {12, 45}}},
};

INSTANTIATE_TEST_SUITE_P(Synthetic, Scenarios, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::presentation
