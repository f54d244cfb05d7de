#pragma once
// One tick of a boss arena as far as it changes the game: the tick input (replay or live), the replay's
// end, the recording, the previous positions, the rules, the health-bar bookkeeping, the hit and launch
// sounds, the trace line, the counter, the frame limit and the test switches that end or shorten a
// fight. The windowed runner and the headless run step a fight through this function, so their traces
// of one replay are the same; drawing, presenting, sound and recording are reached through the hooks.
#include <cstdint>
#include <cstdio>
#include <functional>

#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_switches.h"
#include "presentation/level/replay_inputs.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

// The runner's side of the tick loop.
struct BossTick {
  std::int32_t frame = 0;          // ticks of this fight counted from 0
  bool running = true;
  bool won = false;
  bool to_title = false;           // the replay ran out
  const ReplayInputs* replay = nullptr;  // a replay with events, or null for live input
  std::FILE* trace = nullptr;      // the --trace file, when open
  bool classic = true;             // no HD HUD: darkened columns are painted into the arena frame
  bool smooth = false;             // the rules as with sub-frames (the level-6 punch at half speed)
  bool subframes = false;          // sub-frames are drawn: the previous positions are kept
  std::int32_t play_frames = 0;    // above 0: stop when the counter reaches it
  BossSwitches switches;
};

// Where the windowed runner samples, draws, plays and records. Every hook may be empty.
struct BossTickHooks {
  // The held controls without a replay (keys and controller).
  std::function<systems::BossInputs()> live_input;
  // The recorder, from frame 1 on, with the counter and the tick's inputs.
  std::function<void(std::int32_t frame, const systems::BossInputs&)> record;
  // After the rules: the arrival marker, the wide state, rendering and presenting.
  std::function<void()> present;
  std::function<void(const char* sound)> play_sfx;
  // After the counter moved: the --play-shot capture; true stops the fight.
  std::function<bool(std::int32_t frame)> play_shot;
};

// The tick input: none on frame 0 of a replay, then the replay's held state at the counter (the boss
// recorder writes that counter, not counter + 1).
systems::BossInputs replay_boss_input(const ReplayInputs& replay, std::int32_t frame);

// The tick's inputs as the input recorder writes them: jump recorded as "up", no "down".
systems::TickInput boss_input_to_record(const systems::BossInputs& in);

// Steps one unpaused tick. On return `running` tells whether the fight goes on; `won`, `to_title`
// and the player's lives tell how it ended.
void step_boss_tick(BossTick& tick, systems::BossFight& fight, BossAssets& assets,
                    const BossTickHooks& hooks = {});

// The projectile-start log of VARDOKE_LOG_L2_SPAWN: counts from the right and the left, kept for the
// process, and one stderr line per start.
void log_l2_spawn(bool from_right);

}  // namespace vardoke::presentation
