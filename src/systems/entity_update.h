#pragma once
// Moves every entity of the current screen by one tick: the entity clock, the bomb's stun, the
// "no monster left" flag and each type's own rule, with the monster state machine for the monsters.
#include <cstdint>
#include <vector>

#include "core/entity.h"
#include "systems/systems_state.h"

namespace vardoke::systems {

// What the entity rules see of the rest of the game in one tick.
struct EntityUpdateContext {
  std::int32_t player_x = 0;
  std::int32_t player_y = 0;
  std::int32_t frame_counter = 0;  // an even tick is an even frame counter
  const std::array<std::uint8_t, kMaskBytes>* mask = nullptr;  // the screen's collision mask; none = no floor
  std::int32_t entity_clock = 0;   // 0..31, before this tick's step
  bool bomb_active = false;
  bool axe_held = false;
  bool projectile_flying = false;
};

struct EntityUpdateResult {
  std::int32_t entity_clock = 0;
  bool monsters_cleared = true;  // no monster of the screen is alive or can come back
};

// The context of a state as the tick passes it (player, frame counter, mask, clock and the three flags).
EntityUpdateContext entity_update_context(const SystemsState& state);

// One tick of every active entity, in vector order. Returns the new clock and the cleared flag.
EntityUpdateResult update_entities(std::vector<core::Entity>& entities, const EntityUpdateContext& context);

}  // namespace vardoke::systems
