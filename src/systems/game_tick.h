#pragma once
// The first half of a platform-level tick: input, score popups, entities, the monster projectile and
// the horizontal hazard, the hit tests, carried movement, the hurt countdown and the cave-door
// sequence or the player's own step. `apply_level_rules` follows it in the same tick.
#include "systems/systems_state.h"

namespace vardoke::systems {

void tick_systems(SystemsState& state, const TickInput& input);

}  // namespace vardoke::systems
