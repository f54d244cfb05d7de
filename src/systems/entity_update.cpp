/*
 * One tick of the screen's entities. update_entities first advances the 0..31 entity clock on even
 * ticks and applies the bomb's stun while the bomb is active. It then works out the cleared flag
 * before any entity moves, and only after that steps each active entity with the new clock.
 * step_entity sends roaming monsters to the monster state machine and every other type to its own
 * rule. entity_update_context copies the player, frame counter, clock and three flags out of the
 * state, but keeps only a pointer to the state's collision mask, so the context must not outlive
 * that state.
 */
#include "systems/entity_update.h"

#include "systems/entity_behaviours.h"
#include "systems/entity_update_tables.h"
#include "systems/monster_behaviour.h"

namespace vardoke::systems {
namespace {

// The bomb stuns every monster of the screen for good: none comes back.
void stun_all(std::vector<core::Entity>& entities) {
  for (core::Entity& e : entities) {
    // Inactive entities and non-monsters are left alone.
    if (!e.active || !core::is_monster_type(e.type)) continue;
    // Respawns are zeroed even for monsters already dead, so that once all are dead the cleared
    // test can pass.
    e.respawns = 0;
    if (e.state == kMonsterDead) continue;
    e.state = kMonsterStunned;
    e.visible = 1;
    // While the bomb stays active, a count that has dropped under 100 is raised back to kBombStun
    // each tick. Counts of 100 or more run down untouched.
    if (e.state_count < 100) e.state_count = kBombStun;
  }
}

bool no_monster_left(const std::vector<core::Entity>& entities) {
  for (const core::Entity& e : entities) {
    // A monster keeps the screen uncleared while its state is below dead or while it can still
    // respawn. An empty list is cleared.
    if (e.active && core::is_monster_type(e.type) && (e.state < kMonsterDead || e.respawns > 0)) return false;
  }
  return true;
}

void step_entity(core::Entity& e, const EntityUpdateContext& context, std::int32_t clock) {
  // Roaming monsters are tested before the type switch, so their type numbers never reach it.
  if (core::is_roaming_monster(e.type)) {
    step_monster(e, context, clock);
    return;
  }
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Egg: case Rock: case BreakableRockL3: step_breakable(e); break;
    case AncestorGhost: step_ancestor_ghost(e, context); break;
    case Fish: case JumpingFishL5: case ChimpL7: step_jumper(e); break;
    case MonsterL7A: step_home_monster(e, context, clock); break;
    case Chimp: case ChimpL5: step_stone_thrower(e); break;
    case Bird: step_bird(e, context); break;
    case Platform: step_platform(e); break;
    case Fire: step_fire(e, context); break;
    case CaveSpider: step_cave_spider(e); break;
    case CaveBat: step_cave_bat(e, context); break;
    case AnimatedFoodL3: step_animated_food(e, context); break;
    case SnakeL3: step_snake(e, context); break;
    case ProjectileL3: step_dropping_shot(e, context); break;
    case PteriyakiL7: step_pteriyaki(e, context); break;
    default: break;  // stairs, peaks, food, balloons, cave doors and signs, vines: nothing moves
  }
}

}  // namespace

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
  EntityUpdateResult result;
  result.entity_clock = context.entity_clock;
  // The clock only moves on even ticks; for example 31 wraps to 0. Every entity is stepped with
  // this new value.
  if (is_even_tick(context)) result.entity_clock = wrap_index(std::int64_t{context.entity_clock} + 1, 32);
  if (context.bomb_active) stun_all(entities);
  // The flag is taken after the stun but before the steps, so a monster killed by this tick's step
  // shows up in the flag on the next tick.
  result.monsters_cleared = no_monster_left(entities);
  for (core::Entity& e : entities) {
    if (e.active) step_entity(e, context, result.entity_clock);
  }
  return result;
}

}  // namespace vardoke::systems
