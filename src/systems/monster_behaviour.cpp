/*
 * Advances each monster one tick through a state machine keyed on `state`. Idle monsters wake when
 * the player is level with them, and waking lasts two ticks. Walking moves on even ticks along
 * solid floor and turns back at edges. Knocked monsters slide and then either stun or walk again,
 * stunned ones count down, and dead ones respawn at home or switch off. Floor tests read the
 * context's collision mask through probe_solid, and walking frames come from pick_monster_frame.
 * step_home_monster runs step_monster only when the monster is already moving or the player is
 * near its home.
 */
#include "systems/monster_behaviour.h"

#include <algorithm>
#include <cstdlib>

#include "systems/entity_behaviours.h"
#include "systems/entity_update_tables.h"
#include "systems/monster_frame.h"

namespace vardoke::systems {
namespace {

// Reads one bit of the collision mask, most significant bit first in each byte, and counts nothing
// as solid when there is no mask. For example, x 10 reads byte row * kMaskBytesPerRow + 1 at bit 7
// - 2 = 5.
bool probe_solid(const EntityUpdateContext& context, std::int64_t x, std::int64_t y) {
  if (context.mask == nullptr) return false;
  const std::int64_t column = std::clamp<std::int64_t>(x, 0, 319);
  const std::int64_t row = (y < 0 || y > 199) ? 199 : y;
  const std::uint8_t byte = (*context.mask)[static_cast<std::size_t>(row * kMaskBytesPerRow + column / 8)];
  return ((byte >> (7 - column % 8)) & 1) != 0;
}

std::int32_t clamp_x(std::int64_t x) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, kMonsterMinX, kMonsterMaxX)); }

// Steps 1 px at a time by `delta` until the floor probe holds, at most 320 steps.
void search_floor(core::Entity& m, const EntityUpdateContext& context, std::int32_t delta) {
  for (std::int32_t i = 0; i < kMonsterSearchSteps && !monster_has_floor(m, context, m.x); ++i) m.x += delta;
}

// Wakes only when player_x is at least 3 and the monster's y lies strictly between player_y - 15
// and player_y + 30; with player_y 100 that is y 86..129. dir 1 (facing left, as flip uses it) is
// chosen when x + 20 reaches the player's x.
void wake(core::Entity& m, const EntityUpdateContext& context) {
  const std::int64_t py = context.player_y;
  if (context.player_x < 3 || !(py - 15 < m.y && m.y < py + 30)) return;
  m.anim = 0;
  m.state_count = 0;
  m.state = kMonsterWaking;
  m.visible = 1;
  m.dir = (std::int64_t{m.x} + 20 >= context.player_x) ? 1 : 0;
  m.frame = m.wake_frame;
}

void step_waking(core::Entity& m) {
  m.frame = m.wake_frame + m.anim;
  m.anim += 1;
  // Waking shows wake_frame and then wake_frame + 1 before walking starts.
  if (m.anim >= 2) {
    m.state = kMonsterWalking;
    m.anim = 0;
  }
}

void maybe_turn(core::Entity& m, const EntityUpdateContext& context, std::int32_t old_x) {
  // Random turns happen only at the start of a walk cycle (anim 0), when the mixed value mod 20 is
  // one of kMonsterTurnValues.
  if (m.anim == 0) {
    const std::int64_t v = (std::int64_t{m.y} + 7 * std::int64_t{context.frame_counter} + 13 * std::int64_t{old_x} +
                            (m.dir == 0 ? 52 : -52)) % 20;
    if (std::find(kMonsterTurnValues.begin(), kMonsterTurnValues.end(), v) != kMonsterTurnValues.end()) {
      m.dir = m.dir == 0 ? 1 : 0;
    }
  }
  // When the player is between 5 px above and 10 px below, the monster faces the player,
  // overriding any random turn; the reference point is old_x + 16 facing left and old_x + 24
  // facing right.
  const std::int64_t py = context.player_y;
  if (py - 5 < m.y && m.y < py + 10) {
    const std::int64_t front = std::int64_t{old_x} + (m.dir != 0 ? 16 : 24);
    m.dir = front >= context.player_x ? 1 : 0;
  }
}

// Does nothing while a shot is flying. Otherwise it faces a player who is within 5 px vertically
// and at another x, sets fire_dir 2 (left) or 1 (right), and shows base_frame + 2 over the frame
// already picked.
void aim(core::Entity& m, const EntityUpdateContext& context) {
  if (context.projectile_flying) return;
  m.fire_dir = 0;
  if (std::llabs(std::int64_t{m.y} - context.player_y) > 5 || m.x == context.player_x) return;
  const bool left = context.player_x < m.x;
  m.dir = left ? 1 : 0;
  m.fire_dir = left ? 2 : 1;
  m.frame = m.base_frame + 2;
}

void step_walking(core::Entity& m, const EntityUpdateContext& context, std::int32_t clock) {
  // Odd ticks only refresh the frame; movement happens on even ticks.
  if (!is_even_tick(context)) {
    pick_monster_frame(m, clock);
    return;
  }
  const std::int32_t old_x = m.x;
  const std::int64_t new_x = std::int64_t{old_x} + (m.dir == 0 ? kMonsterWalkStep : -kMonsterWalkStep);
  // The step is taken only when the new x has floor and stays inside kMonsterMinX..kMonsterMaxX.
  if (monster_has_floor(m, context, new_x) && new_x >= kMonsterMinX && new_x <= kMonsterMaxX) {
    m.x = static_cast<std::int32_t>(new_x);
    maybe_turn(m, context, old_x);
  } else {
    // An edge or no ground: turn back and find the floor in the new direction.
    m.x = clamp_x(new_x);
    m.dir = m.dir == 0 ? 1 : 0;
    // The search runs in the new facing direction: dir 0 searches +1 px, dir 1 searches -1 px.
    search_floor(m, context, m.dir == 0 ? 1 : -1);
  }
  // The double modulo keeps anim in 0..7 even if it held a negative value.
  m.anim = static_cast<std::int32_t>(((std::int64_t{m.anim} + 1) % 8 + 8) % 8);
  pick_monster_frame(m, clock);
  m.flip = m.dir != 0 ? 1 : 0;
  // Only YellowFuzz aims, after the frame is picked, so its firing frame wins.
  if (core::entity_type(m) == core::EntityType::YellowFuzz) aim(m, context);
}

void step_knocked(core::Entity& m, const EntityUpdateContext& context, std::int32_t clock) {
  if (is_even_tick(context)) {
    // Knock-back runs against the facing: dir 1 (facing left) moves right by kMonsterKnockStep.
    // Without floor, the monster searches back the way it came.
    const std::int32_t delta = m.dir == 1 ? kMonsterKnockStep : -kMonsterKnockStep;
    const std::int64_t new_x = std::int64_t{m.x} + delta;
    const bool floor = monster_has_floor(m, context, new_x);
    m.x = clamp_x(new_x);
    if (!floor) search_floor(m, context, delta > 0 ? -1 : 1);
  }
  m.frame = (m.alt_run_frame >= 0 && clock <= 16) ? m.alt_run_frame : m.run_frame;
  m.flip = m.dir != 0 ? 1 : 0;
  m.anim += 1;
  // A knock step counts every second tick. At run_limit steps, or at once while the axe is held,
  // the monster stuns for kMonsterStunTicks; otherwise it walks again with dir xor turn_xor.
  if (m.anim < 2) return;
  m.anim = 0;
  m.state_count += 1;
  if (m.state_count == m.run_limit || context.axe_held) {
    m.state = kMonsterStunned;
    m.state_count = kMonsterStunTicks;
  } else {
    m.state = kMonsterWalking;
    m.dir ^= m.turn_xor;
  }
}

void step_stunned(core::Entity& m, const EntityUpdateContext& context) {
  m.fire_dir = 0;
  // A count of zero or below on entry is reset so the stun does not end at once. The frame
  // alternates with the count's parity, and the count drops only on even ticks.
  if (m.state_count <= 0) m.state_count = kMonsterStunTicks;
  m.frame = m.stun_frame + (m.state_count & 1);
  if (is_even_tick(context)) m.state_count -= 1;
  if (m.state_count == 0) {
    m.state = kMonsterWalking;
    m.anim = 0;
  }
}

// With respawns left, the monster goes back to idle, invisible at home, using up one respawn, and
// waits for wake's player test again. With none left it is switched off.
void step_dead(core::Entity& m) {
  m.fire_dir = 0;
  if (m.respawns <= 0) {
    m.active = 0;
    return;
  }
  m.state = kMonsterIdle;
  m.respawns -= 1;
  m.x = m.home_x;
  m.y = m.home_y;
  m.dir = 0;
  m.anim = 0;
  m.state_count = 0;
  m.visible = 0;
  m.flip = 0;
}

}  // namespace

bool monster_has_floor(const core::Entity& m, const EntityUpdateContext& context, std::int64_t x) {
  const std::int64_t y = std::int64_t{m.y} + m.probe_dy;
  // Both points must be solid; solid ground under only one of them is not enough.
  return probe_solid(context, x + m.probe_dx, y) && probe_solid(context, x, y);
}

void step_monster(core::Entity& m, const EntityUpdateContext& context, std::int32_t clock) {
  switch (m.state) {
    case kMonsterIdle: wake(m, context); break;
    case kMonsterWaking: step_waking(m); break;
    case kMonsterWalking: step_walking(m, context, clock); break;
    case kMonsterKnocked: step_knocked(m, context, clock); break;
    case kMonsterStunned: step_stunned(m, context); break;
    default:
      // Every state from kMonsterDead upward goes through step_dead.
      if (m.state >= kMonsterDead) step_dead(m);
      break;  // states 2 and below 0 have no rule
  }
}

void step_home_monster(core::Entity& m, const EntityUpdateContext& context, std::int32_t clock) {
  // near_home means |player_x - home_x| < kHomeRange. After the step, any active monster that is
  // idle, including one that has just respawned, is pinned at home, visible, with kHomeIdleFrame.
  const bool near_home = std::llabs(std::int64_t{context.player_x} - m.home_x) < kHomeRange;
  if (m.state != kMonsterIdle || near_home) step_monster(m, context, clock);
  if (m.state == kMonsterIdle && m.active) {
    m.x = m.home_x;
    m.y = m.home_y;
    m.frame = kHomeIdleFrame;
    m.visible = 1;
  }
}

}  // namespace vardoke::systems
