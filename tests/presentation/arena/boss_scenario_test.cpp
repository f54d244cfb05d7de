// Boss fights of the synthetic game played from recorded input through the shared boss tick, checked
// against text goldens: the trace lines on which anything but the frame number changed, the events
// the trace does not show (projectiles, the springboard and launch pad, deaths, victory phases) and
// the outcome. VARDOKE_UPDATE_GOLDENS=1 rewrites the goldens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/golden_switch.h"
#include "support/synthetic_boss_assets.h"
#include "support/temp_dir.h"
#include "presentation/arena/boss_run.h"

namespace vardoke::presentation {
namespace {

// One row of the scenario table: the name picks both the replay file and the golden file, level
// and lives seed the fight, and expected_outcome is compared with boss_outcome_name of the run's
// outcome.
struct BossScenario {
  const char* name;
  std::int32_t level;   // internal level 2, 4 or 6
  std::int32_t lives;   // carried in
  bool smooth;
  const char* expected_outcome;
};

// The folder holding every scenario's .replay.jsonl and .golden.txt, taken from the
// VARDOKE_SCENARIO_DIR definition at compile time.
std::filesystem::path scenario_dir() { return VARDOKE_SCENARIO_DIR; }

// What changed in the fight during one tick that the trace line does not carry.
void note_events(std::int32_t frame, const systems::BossFight& before, const systems::BossFight& after,
                 std::string& out) {
  // Each note is indented and starts with "#" and the tick's frame, so in the golden it reads as a
  // remark under the trace line it follows.
  const auto note = [&](const std::string& what) { out += "  # " + std::to_string(frame) + ": " + what + "\n"; };
  // A death is noted only on the tick where death_step first leaves zero, not on the later ticks
  // of the death.
  if (before.player.death_step == 0 && after.player.death_step > 0) {
    note("dies at (" + std::to_string(after.player.x) + ", " + std::to_string(after.player.y) + ")");
  }
  // A projectile slot is noted only on the tick its state changes, and the new state picks the
  // wording, e.g. a slot going to Knocked with moving_left set reads "projectile 0 knocked left".
  for (std::size_t i = 0; i < after.l2.projectiles.size(); ++i) {
    const systems::L2Projectile& was = before.l2.projectiles[i];
    const systems::L2Projectile& now = after.l2.projectiles[i];
    if (was.state == now.state) continue;
    const std::string which = "projectile " + std::to_string(i) + " ";
    switch (now.state) {
      case systems::ProjectileState::Flying: note(which + (now.moving_left ? "from the right" : "from the left")); break;
      case systems::ProjectileState::Knocked: note(which + "knocked " + (now.moving_left ? "left" : "right")); break;
      case systems::ProjectileState::Free: note(which + "gone"); break;
    }
  }
  // Each of these fires on a single edge: the springboard and launch pad when their counters leave
  // zero, a turn whenever running_left flips, and a victory note on every change of the phase
  // value.
  if (before.l4.spring == 0 && after.l4.spring != 0) note("springboard");
  if (before.l4.running_left != after.l4.running_left) note("boss turns at " + std::to_string(after.l4.x));
  if (before.l4.victory != after.l4.victory) note("ride-off phase " + std::to_string(after.l4.victory));
  if (before.l6.punch == 0 && after.l6.punch != 0) note("launch pad");
  // Only a rise in hit_reaction counts as a hit, so the counter falling back afterwards writes
  // nothing.
  if (before.l6.hit_reaction < after.l6.hit_reaction) note("giant hit");
  if (before.l6.victory != after.l6.victory) note("giant beaten");
}

struct BossRunOutput {
  BossHeadlessResult result;
  std::string trace;
  std::string golden;
};

// Runs one scenario headless from the replay, writes the trace to a temporary file and collects
// one note string per tick through after_tick, then builds the golden from the trace lines, those
// notes and a final outcome line.
BossRunOutput run_scenario(const BossScenario& sc, const ReplayInputs& replay) {
  testkit::TempDir dir;
  const auto trace_path = dir.path() / "trace.jsonl";
  std::FILE* trace = std::fopen(trace_path.string().c_str(), "wb");
  BossAssets assets = testkit::synthetic_boss_assets(sc.level);
  BossHeadlessRun run;
  run.level = sc.level;
  run.replay = &replay;
  run.trace = trace;
  run.lives = sc.lives;
  run.smooth = sc.smooth;
  BossRunOutput out;
  std::vector<std::string> events;
  // The first tick's notes are measured against a fresh fight made with the scenario's level and
  // lives.
  systems::BossFight previous = systems::make_boss_fight(sc.level, sc.lives, 0);
  // Every tick pushes exactly one entry, empty when nothing changed, and then becomes the "before"
  // for the next tick, so each comparison spans one tick.
  run.after_tick = [&](std::int32_t frame, const systems::BossFight& fight) {
    std::string notes;
    note_events(frame, previous, fight, notes);
    events.push_back(notes);
    previous = fight;
  };
  out.result = run_boss_headless(run, assets);
  // The file is closed before it is read back so that everything the run buffered has reached it.
  std::fclose(trace);
  out.trace = testkit::read_text_file(trace_path);

  // The lines on which a field other than the frame number changed, each followed by its events.
  std::istringstream lines(out.trace);
  // last_key starts empty and every key holds at least the ",\"screen\"" text, so the first trace
  // line is always kept.
  std::string last_key;
  std::size_t tick = 0;
  for (std::string line; std::getline(lines, line); ++tick) {
    // The key is the line from its ",\"screen\"" field onward, which leaves out the frame number
    // that comes before it, so two lines differing only in the frame compare equal.
    const std::string key = line.substr(line.find(",\"screen\""));
    if (key != last_key) out.golden += line + "\n";
    last_key = key;
    // Notes are matched to trace lines by position and are written even when their line was
    // dropped as unchanged; lines past the last collected entry get none.
    if (tick < events.size()) out.golden += events[tick];
  }
  const systems::ArenaPlayer& p = out.result.fight.player;
  char tail[160];
  // The closing line sums up the run: outcome name, frames run, the player's lives, boss_health of
  // the final fight and the final rng value.
  std::snprintf(tail, sizeof tail, "outcome %s frames %d lives %d health %d rng %u\n",
                boss_outcome_name(out.result.outcome), out.result.frames, p.lives,
                systems::boss_health(out.result.fight), out.result.rng);
  out.golden += tail;
  return out;
}

// EXPECT rather than ASSERT: a missing or unreadable replay fails the test but still returns
// whatever the replay holds, so the caller runs on.
ReplayInputs load_replay(const BossScenario& sc) {
  ReplayInputs replay;
  const auto path = scenario_dir() / (std::string(sc.name) + ".replay.jsonl");
  EXPECT_TRUE(load_replay_inputs(replay, path.string())) << path;
  return replay;
}

class BossScenarios : public ::testing::TestWithParam<BossScenario> {};

// The outcome is checked before the golden, and with goldens being updated the file is rewritten
// just before the comparison, so that comparison then always passes.
TEST_P(BossScenarios, MatchesItsGolden) {
  const BossScenario& sc = GetParam();
  const BossRunOutput out = run_scenario(sc, load_replay(sc));
  EXPECT_STREQ(sc.expected_outcome, boss_outcome_name(out.result.outcome));
  const auto golden_path = scenario_dir() / (std::string(sc.name) + ".golden.txt");
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // checked for and read back.
  if (testkit::updating_goldens()) std::ofstream(golden_path, std::ios::binary) << out.golden;
  ASSERT_TRUE(std::filesystem::exists(golden_path)) << golden_path;
  EXPECT_EQ(testkit::read_text_file(golden_path), out.golden) << golden_path;
}

// Two runs from one loaded replay must give byte-equal traces and the same final rng value.
TEST_P(BossScenarios, RunsTheSameTwice) {
  const BossScenario& sc = GetParam();
  const ReplayInputs replay = load_replay(sc);
  const BossRunOutput a = run_scenario(sc, replay);
  const BossRunOutput b = run_scenario(sc, replay);
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_EQ(a.result.rng, b.result.rng);
}

// Every scenario carries 3 lives in, and only the last one uses smooth.
const BossScenario kBossScenarios[] = {
    // name, level, lives, smooth, outcome
    {"boss_l2_clubbing_win", 2, 3, false, "won"},
    {"boss_l2_knocked_and_deadly_projectiles", 2, 3, false, "to-title"},
    {"boss_l2_push_at_the_body", 2, 3, false, "to-title"},
    {"boss_l4_springboard", 4, 3, false, "to-title"},
    {"boss_l4_rear_hit_front_swing", 4, 3, false, "to-title"},
    {"boss_l4_ride_off", 4, 3, false, "won"},
    {"boss_l6_launch_hits_win", 6, 3, false, "won"},
    {"boss_l6_punch_death", 6, 3, false, "to-title"},
    {"boss_l6_smooth_win", 6, 3, true, "won"},
};

// Each test is named after its scenario, so names must stay letters, digits and underscores as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Synthetic, BossScenarios, ::testing::ValuesIn(kBossScenarios),
                         [](const ::testing::TestParamInfo<BossScenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::presentation
