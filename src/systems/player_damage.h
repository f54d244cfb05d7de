#pragma once
// Taking damage, dying while carried, and losing a life with the respawn at the last safe point.
#include <cstdint>

#include "systems/systems_state.h"

namespace vardoke::systems {

// Ignored while hurt or dying. Damage below the energy costs energy and starts 19 ticks of
// invulnerability; more kills the player (unless a warp countdown runs, or god mode keeps 999).
void damage_player(SystemsState& state, std::int32_t amount);

// A carrier of level 1 or 5 lets go of the dying player and floats up; otherwise none floats.
void release_carrier(SystemsState& state);

// One life less and a respawn at the safe point; with no life left only `level_ended` is raised.
void lose_life(SystemsState& state);

}  // namespace vardoke::systems
