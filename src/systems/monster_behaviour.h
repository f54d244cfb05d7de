#pragma once
// The state machine that all monsters share: idle, waking, walking, knocked back, stunned, dead.
#include "core/entity.h"
#include "systems/entity_update.h"

namespace vardoke::systems {

inline constexpr std::int32_t kMonsterIdle = 0, kMonsterWaking = 1, kMonsterWalking = 3;
inline constexpr std::int32_t kMonsterKnocked = 4, kMonsterStunned = 5, kMonsterDead = 6;

// One tick of one monster. `clock` is this tick's entity clock.
void step_monster(core::Entity& monster, const EntityUpdateContext& context, std::int32_t clock);

// The type-38 monster: it stays at home (frame 50, visible) until the player comes within 70 px of it.
void step_home_monster(core::Entity& monster, const EntityUpdateContext& context, std::int32_t clock);

// Both points of a monster's floor probe at x are solid: (x + probe_dx, y + probe_dy) and
// (x, y + probe_dy); rows off the screen read row 199, columns clamp to the screen.
bool monster_has_floor(const core::Entity& monster, const EntityUpdateContext& context, std::int64_t x);

}  // namespace vardoke::systems
