#pragma once
// Small hand-built states for the rule tests: a floor row, monsters with known frames, a player
// standing on a floor.
#include <cstdint>
#include <vector>

#include "core/entity.h"
#include "systems/systems_state.h"
#include "systems/collision_mask.h"
#include "systems/entity_update.h"

namespace vardoke::systems::testing {

inline constexpr std::int32_t kFloorRow = 130;

// A state with a solid row across the screen and the player standing on it at x.
inline SystemsState standing_state(std::int32_t x = 100) {
  SystemsState s;
  fill_mask_row(s.collision_mask, kFloorRow, 320);
  s.player_x = x;
  s.player_y = kFloorRow - 29;
  return s;
}

// A monster as the spawner makes it, with frames that tell the states apart: wake 10, walk 20 + list,
// run 30, stun 40; its floor probe reaches the floor row from y.
inline core::Entity monster(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t state = 3) {
  core::Entity e;
  e.type = static_cast<std::uint8_t>(type);
  e.x = e.home_x = x;
  e.y = e.home_y = y;
  e.state = e.initial_state = state;
  e.visible = state > 0 ? 1 : 0;
  e.wake_frame = e.frame = 10;
  e.base_frame = 20;
  e.run_frame = 30;
  e.stun_frame = 40;
  e.run_limit = 2;
  e.probe_dx = 20;
  e.probe_dy = kFloorRow - y;
  e.walk_frames = {0, 1, 2, 1, 0, 1, 2, 1};
  e.box_w = e.box_h = 32;
  return e;
}

inline core::Entity entity(std::int32_t type, std::int32_t x, std::int32_t y) {
  core::Entity e;
  e.type = static_cast<std::uint8_t>(type);
  e.x = x;
  e.y = y;
  return e;
}

// The update context of a state at a given frame counter.
inline EntityUpdateContext context_of(const SystemsState& s, std::int32_t frame_counter) {
  EntityUpdateContext c = entity_update_context(s);
  c.frame_counter = frame_counter;
  return c;
}

}  // namespace vardoke::systems::testing
