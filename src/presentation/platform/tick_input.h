#pragma once
// The input of one unpaused tick: a replay when it holds any event, else the held keys and controller,
// with the autofire setting turning a held attack into repeated swings. Held state only: synthetic
// key events of menus, scripts and controller buttons never move the player.
#include <cstdint>
#include <string>

#include "systems/systems_state.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {

struct PadState;

// Kept by the runner for the whole level.
struct AutofireState {
  std::int32_t period = -1;     // in force at the last sample; -1 autofire off
  std::int32_t held_ticks = 0;  // consecutive samples with the attack held while a swing could start
};

// "fast" 0, "medium" 2, "slow" 4; -1 (off) for anything else, case included.
std::int32_t autofire_period(const std::string& setting);

// The attack flag the autofire setting makes of the raw attack key.
bool apply_autofire(const std::string& setting, AutofireState& state, const systems::SystemsState& world, bool attack_raw);

// The tick's input. With a replay: its input at tick + 1 (clearing `running` once it has run out).
// Live: the keyboard's held actions or the held state of the controller `pad` (may be null), flag by
// flag, and autofire.
systems::TickInput sample_tick_input(const ReplayInputs& replay, std::int32_t tick, const std::string& autofire,
                                     AutofireState& state, const systems::SystemsState& world, bool& running,
                                     const PadState* pad);

}  // namespace vardoke::presentation
