#include "systems/entity_update.h"

namespace vardoke::systems {

EntityUpdateContext entity_update_context(const SystemsState& state) {
  EntityUpdateContext context;
  context.player_x = state.player_x;
  context.player_y = state.player_y;
  context.frame_counter = state.frame_counter;
  context.mask = &state.collision_mask;
  context.entity_clock = state.entity_clock;
  context.bomb_active = state.bomb_active != 0;
  context.axe_held = state.has_axe != 0;
  context.projectile_flying = state.projectile_dir != 0;
  return context;
}

EntityUpdateResult update_entities(std::vector<core::Entity>& entities, const EntityUpdateContext& context) {
  (void)entities;
  return {context.entity_clock, true};
}

}  // namespace vardoke::systems
