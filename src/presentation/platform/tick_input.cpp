/*
 * Turns a replay or the held controls into one tick's input, and applies the autofire setting to
 * the attack.
 */
#include "presentation/platform/tick_input.h"

#include "presentation/input/held_actions.h"

namespace vardoke::presentation {

std::int32_t autofire_period(const std::string& setting) {
  if (setting == "fast") return 0;
  if (setting == "medium") return 2;
  if (setting == "slow") return 4;
  return -1;
}

bool apply_autofire(const std::string& setting, AutofireState& state, const systems::SystemsState& world, bool attack_raw) {
  const std::int32_t period = autofire_period(setting);
  state.period = period;
  // With autofire off, the attack follows the raw key.
  if (period < 0) return attack_raw;
  // A swing can start only while neither a swing runs nor the rules still see the button held.
  if (!attack_raw || world.club_flag != 0 || world.attack_held != 0) {
    state.held_ticks = 0;
    return false;
  }
  // The attack goes up once held_ticks passes the period: on the first sample for fast, the third
  // for medium. A running swing resets the count, so each new swing needs the full count again.
  state.held_ticks += 1;
  return state.held_ticks > period;
}

systems::TickInput sample_tick_input(const ReplayInputs& replay, std::int32_t tick, const std::string& autofire,
                                     AutofireState& state, const systems::SystemsState& world, bool& running,
                                     const PadState* pad) {
  // A replayed input takes priority over the live controls.
  if (const auto replayed = sample_replay_input(replay, tick, running)) return *replayed;
  const HeldActions held = held_actions(pad);
  systems::TickInput input;
  input.left = held.left;
  input.right = held.right;
  input.up = held.jump;
  input.down = held.down;
  input.attack = apply_autofire(autofire, state, world, held.attack);
  return input;
}

}  // namespace vardoke::presentation
