#pragma once
// The per-type rules of the entity update, one function per kind of entity. Each moves one active
// entity by one tick.
#include <cstdint>

#include "core/entity.h"
#include "systems/entity_update.h"

namespace vardoke::systems {

inline bool is_even_tick(const EntityUpdateContext& context) { return (context.frame_counter & 1) == 0; }
// x mod n in 0..n-1 for any x (values may come from a saved game).
inline std::int32_t wrap_index(std::int64_t x, std::int32_t n) { return static_cast<std::int32_t>(((x % n) + n) % n); }

// Eggs, rocks and level 3's breakable rocks.
void step_breakable(core::Entity& e);
void step_ancestor_ghost(core::Entity& e, const EntityUpdateContext& context);
void step_platform(core::Entity& e);
void step_fire(core::Entity& e, const EntityUpdateContext& context);
void step_cave_spider(core::Entity& e);
void step_cave_bat(core::Entity& e, const EntityUpdateContext& context);
void step_animated_food(core::Entity& e, const EntityUpdateContext& context);
void step_snake(core::Entity& e, const EntityUpdateContext& context);
void step_dropping_shot(core::Entity& e, const EntityUpdateContext& context);

// Fish, level 7's chimp and level 5's jumping fish.
void step_jumper(core::Entity& e);
// Chimps of levels 1 and 5 and their stone.
void step_stone_thrower(core::Entity& e);
void step_bird(core::Entity& e, const EntityUpdateContext& context);
void step_pteriyaki(core::Entity& e, const EntityUpdateContext& context);

}  // namespace vardoke::systems
