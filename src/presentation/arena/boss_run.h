#pragma once
// A boss fight run without a window, from loaded arena assets, stepped tick by tick through the game's
// own boss tick with recorded input or none. `vardoke-sim --level 2|4|6`, the boss scenario tests and
// the benchmark drive fights through it.
#include <cstdint>
#include <cstdio>
#include <functional>

#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/level/level_table.h"
#include "presentation/level/replay_inputs.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

enum class BossOutcome { ToTitle, Won, Lost, Stopped };
const char* boss_outcome_name(BossOutcome outcome);  // "to-title", "won", "lost", "stopped"

struct BossHeadlessRun {
  std::int32_t level = 2;             // internal level 2, 4 or 6
  std::int32_t frames = 0;            // above 0: stop when the counter reaches it
  const ReplayInputs* replay = nullptr;
  std::FILE* trace = nullptr;
  std::int32_t lives = 3;             // carried in from the level before
  std::int32_t score = 0;
  bool god = false;                   // 99 lives; ignored with a replay
  bool smooth = false;                // the level-6 punch at half speed, as with sub-frames
  BossSwitches switches;
  // After every tick, with the tick's number (tests look at what the trace leaves out).
  std::function<void(std::int32_t frame, const systems::BossFight& fight)> after_tick;
};

struct BossHeadlessResult {
  BossOutcome outcome = BossOutcome::Stopped;
  std::int32_t frames = 0;            // the counter reached
  systems::BossFight fight;           // the fight at the end
  std::uint32_t rng = 0;              // game_rng at the end
};

// Resets the random generator to its process start and runs the fight over the loaded assets (whose
// arena frame takes the darkened columns, as on classic output).
BossHeadlessResult run_boss_headless(const BossHeadlessRun& run, BossAssets& assets);

}  // namespace vardoke::presentation
