#pragma once
// The player's own step in a tick: warp poses and the post-warp countdown, dying and the rising
// ghost, climbing, the fall test, the safe respawn point, the club, walking and jumping.
#include "systems/systems_state.h"

namespace vardoke::systems {

// A warp sequence runs (levels 3 and 7): the low two bits of `cave_warp_freeze` are its phase. The
// countdown that follows a completed warp (1000 and below) is never taken for one.
bool warp_sequence_running(const SystemsState& state);

// Whether the player fell this tick. Does nothing while a jump runs; otherwise, with neither foot on
// solid ground nor a platform, drops the player by up to 10 px, stopping on the first solid row.
bool ground_test(SystemsState& state);

// The whole player step of one tick.
void step_player(SystemsState& state);

// The club swing countdown that runs once per tick after the player is drawn: - 1, or 0 while the
// player dies or `cave_warp_freeze` runs.
void count_down_club(SystemsState& state);

}  // namespace vardoke::systems
