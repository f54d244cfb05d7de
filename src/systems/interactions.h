#pragma once
// The player against the entities of the screen, once per tick after they moved: the club's blows,
// hazards, pickups, stairs, cave doors and cave exits.
#include <vector>

#include "core/entity.h"
#include "systems/systems_state.h"
#include "systems/hit_result.h"

namespace vardoke::systems {

// The attack pass (only when the club value is 1) and the touch pass. Writes into struck entities;
// reads the player only through the probe.
HitResult run_hit_tests(std::vector<core::Entity>& entities, const PlayerProbe& probe);

// Leaves the cave for (screen, x, y): the exit becomes the respawn point, the player is briefly
// unhurtable and does not step on the tick of the change.
void exit_cave_to(SystemsState& state, std::int32_t screen, std::int32_t x, std::int32_t y);

// Builds the probe, runs the tests and applies the result to the player (nothing while dying).
void step_interactions(SystemsState& state);

}  // namespace vardoke::systems
