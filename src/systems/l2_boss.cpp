/*
 * Runs the level-2 boss fight one tick at a time. step_l2_boss advances the stomp animation,
 * registers a club hit on the boss, pushes back and kills a player who gets too close, steps the
 * arena player, then walks the four projectile slots. Slots go Free, then Flying, then Knocked or
 * back to Free, and Free slots start when the shared cooldown reaches 0. settle_l2_tick, run after
 * drawing, turns the jaw counter set by a hit into a lost bar column. The game RNG is drawn in a
 * fixed order, so reordering the draws changes every later random result.
 */
#include "systems/l2_boss.h"

#include "core/game_rng.h"
#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

// Callers that need it also set death_rise afterwards.
void kill(ArenaPlayer& p) {
  p.death_step = 1;
  p.dying = 1;
}

void start_projectile(L2BossState& boss, L2Projectile& shot, const L2SpawnObserver& on_spawn) {
  // The three draws, in this order: side, animation, cooldown.
  const bool from_right = core::game_rng_mod(kL2SpawnSides) > kL2SpawnRightAbove;
  shot.moving_left = from_right ? 1 : 0;
  shot.x = from_right ? kL2SpawnRightX : kL2SpawnLeftX;
  shot.state = ProjectileState::Flying;
  shot.anim = core::game_rng() & 3;
  // The cooldown is shared, so a start makes the later Free slots of the same loop wait unless the
  // new cooldown is 0.
  boss.spawn_cooldown = kL2CooldownBase + core::game_rng_mod(kL2CooldownSpread);
  if (on_spawn) on_spawn(from_right);
}

// Moves first, then tests: a shot past either edge is freed but keeps its new x. A knock needs the
// first attack tick inside the club's y band, with the shot 4..39 pixels ahead facing right or
// 1..35 behind facing left, and sends it the way the player faces.
void fly(L2BossState& boss, L2Projectile& shot, ArenaPlayer& p) {
  shot.anim = (shot.anim + 1) & 3;
  const std::int32_t nx = shot.moving_left ? shot.x - kL2FlySpeed : shot.x + kL2FlySpeed;
  if (shot.moving_left ? nx < kL2GoneLeft : nx > kL2GoneRight) shot.state = ProjectileState::Free;
  shot.x = nx;
  if (shot.state != ProjectileState::Flying) return;
  if (p.attack_ticks == 1 && p.y > kL2ClubMinY && p.y < kL2ClubMaxY) {
    const bool knocked_right = !p.facing_left && p.x + 3 < nx && nx < p.x + 40;
    const bool knocked_left = p.facing_left && p.x - 36 < nx && nx < p.x;
    if (knocked_right || knocked_left) {
      boss.hit_event = true;
      shot.state = ProjectileState::Knocked;
      shot.moving_left = knocked_left ? 1 : 0;
      return;
    }
  }
  // A blinking player is passed through.
  if (p.x - kL2KillReach < nx && nx < p.x + kL2KillReach && p.y > kL2KillMinY && p.y < kL2KillMaxY && p.dying == 0 &&
      p.blink_ticks == 0) {
    kill(p);
  }
}

// Knocked shots only travel and free themselves past either edge; they are no longer tested
// against the player.
void knock_on(L2Projectile& shot) {
  if (shot.moving_left) {
    shot.x -= kL2KnockSpeed;
    if (shot.x < kL2GoneLeft) shot.state = ProjectileState::Free;
  } else {
    shot.x += kL2KnockSpeed;
    if (shot.x > kL2GoneRight) shot.state = ProjectileState::Free;
  }
}

}  // namespace

void step_l2_boss(L2BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack,
                  const L2SpawnObserver& on_spawn) {
  boss.stomp_timer += 1;
  // One RNG draw, only on the wrap.
  if (boss.stomp_timer > kL2StompLimit) boss.stomp_timer = kL2StompRestart + core::game_rng_mod(kL2StompSpread);

  // A hit counts only facing right, on the floor, inside the hit x range, on the first attack
  // tick, and with the jaw at rest; hits during a jaw cycle are ignored.
  if (!p.facing_left && p.y == kArenaFloorY && p.x >= kL2HitMinX && p.x <= kL2HitMaxX && p.attack_ticks == 1 &&
      boss.jaw == 0) {
    boss.hit_event = true;
    boss.arm = 1;
    boss.jaw = 1;
  }
  // Past the body the player is pushed back every tick, but killed only when not blinking and not
  // already dying.
  if (p.x > kL2BodyX) {
    p.x -= kL2PushBack;
    if (p.blink_ticks == 0 && p.dying == 0) {
      kill(p);
      p.death_rise = 1;
    }
  }
  step_arena_player(p, left, right, jump, attack);
  step_arena_player_attack(p);
  if (p.x < kL2LeftWall) p.x = kL2LeftWall;

  // The drop counter is read after the player's step: the first projectile can start on the drop's
  // last tick.
  if (p.drop_ticks == 0) {
    // The cooldown counts down before the scan, so a cooldown of 1 lets a slot start this tick.
    if (boss.spawn_cooldown != 0) boss.spawn_cooldown -= 1;
    for (L2Projectile& shot : boss.projectiles) {
      // One branch a tick: a projectile that starts does not move yet.
      switch (shot.state) {
        case ProjectileState::Free:
          if (boss.spawn_cooldown == 0) start_projectile(boss, shot, on_spawn);
          break;
        case ProjectileState::Flying: fly(boss, shot, p); break;
        case ProjectileState::Knocked: knock_on(shot); break;
      }
    }
  }
  // Recomputed every tick from the bar, which only settle_l2_tick lowers.
  boss.won = boss.health_bar_end == kHealthBarEmpty;
}

bool settle_l2_tick(L2BossState& boss) {
  bool lost_column = false;
  if (boss.jaw != 0) {
    boss.jaw += 1;
    // The jaw counts on from 1 each settle; on reaching the cycle length it rests and the bar
    // loses one column, never below empty.
    if (boss.jaw >= kL2JawCycle) {
      boss.jaw = 0;
      if (boss.health_bar_end > kHealthBarEmpty) {
        boss.health_bar_end -= 1;
        boss.bar_dirty = true;
        lost_column = true;
      }
    }
  }
  if (boss.arm != 0) {
    boss.arm += 1;
    if (boss.arm > kL2ArmLast) boss.arm = 0;
  }
  return lost_column;
}

}  // namespace vardoke::systems
