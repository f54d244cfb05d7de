/*
 * Runs the level-4 boss fight by victory phase. In the fight phase the boss runs, stun and hit
 * flash count down, the springboard may throw the player, the player steps and is clamped, and
 * then a club hit from behind and the boss's touch are tested. An empty bar switches to waiting,
 * where the boss keeps running until it reaches the player from the right side; the climbing phase
 * lifts the player and the riding phase runs the boss off to the right until the phase is done.
 */
#include "systems/l4_boss.h"

#include <algorithm>

#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

void advance_stun(L4BossState& boss) {
  // A turn sets 1 and the same tick makes it 2: the boss skips its run on the next two ticks.
  if (boss.stun > 0) boss.stun = (boss.stun + 1) & 3;
}

// Skipped while the player drops or is in a death step. A start places the player one lift above
// the floor and sets spring 1; the next three ticks lift again while spring counts 2, 3 and wraps
// to 0.
void springboard(L4BossState& boss, ArenaPlayer& p) {
  if (p.drop_ticks != 0 || p.death_step != 0) return;
  if (boss.spring != 0) {
    p.y -= kL4SpringLift;
    boss.spring = (boss.spring + 1) & 3;
  } else if (p.x >= kL4SpringMinX && p.x <= kL4SpringMaxX && p.y == kArenaFloorY && p.dying == 0) {
    boss.spring = 1;
    p.jump_tick = 1;
    p.jump_length = kL4SpringJumpLength;
    p.y = kArenaFloorY - kL4SpringLift;
  }
}

void fight(L4BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack) {
  step_boss_run(boss);
  advance_stun(boss);
  if (boss.hit_flash > 0) boss.hit_flash -= 1;
  springboard(boss, p);
  step_arena_player(p, left, right, jump, attack);
  step_arena_player_attack(p);
  p.x = std::clamp(p.x, kL4MinX, kL4MaxX);

  const std::int32_t bx = boss.x;
  const bool running_right = boss.running_left == 0;
  // Facing right behind a right-running boss means p.x in bx-109..bx-56; facing left behind a
  // left-running one, bx+76..bx+144. The hit flash does not block further hits.
  if (p.attack_ticks == 1 && p.y > kL4ReachY) {
    // Only from behind: the side the boss runs away from.
    const bool behind = running_right ? (!p.facing_left && bx - 110 < p.x && p.x < bx - 55)
                                      : (p.facing_left && bx + 75 < p.x && p.x < bx + 145);
    if (behind) {
      boss.hit_event = true;
      boss.hit_flash = kL4HitFlash;
      // Each hit takes kL4HitDamage, floored at empty.
      boss.health_bar_end = std::max(boss.health_bar_end - kL4HitDamage, kHealthBarEmpty);
    }
  }
  if (p.dying == 0 && p.blink_ticks == 0 && p.y > kL4ReachY) {
    // The body spans differ by direction, both open intervals around the boss's x.
    const bool touches = running_right ? (bx - 78 < p.x && p.x < bx + 50) : (bx - 25 < p.x && p.x < bx + 90);
    if (touches) kill_arena_player(p);  // this fight does not mark the player dying
  }
  // Checked each fight tick: on empty the player is put on the floor facing right inside the win
  // range.
  if (boss.health_bar_end == kHealthBarEmpty) {
    boss.victory = kL4Waiting;
    p.y = kArenaFloorY;
    p.facing_left = false;
    p.x = std::clamp(p.x, kL4WinMinX, kL4WinMaxX);
  }
}

}  // namespace

// Frozen while stunned or while the player climbs on. The right-wall turn is skipped while riding,
// so the boss can run off past it; a turn places it at the turn x, flips direction and starts a
// stun. run_frame advances only on ticks it moves.
void step_boss_run(L4BossState& boss) {
  if (boss.stun != 0 || boss.victory == kL4Climbing) return;
  if (boss.running_left == 0) {
    boss.x += kL4RunStep;
    if (boss.x > kL4RightWall && boss.victory != kL4Riding) {
      boss.x = kL4RightTurnX;
      boss.running_left = 1;
      boss.stun = 1;
    }
  } else {
    boss.x -= kL4RunStep;
    if (boss.x < kL4LeftWall) {
      boss.x = kL4LeftTurnX;
      boss.running_left = 0;
      boss.stun = 1;
    }
  }
  boss.run_frame = (boss.run_frame + 1) % kL4RunFrames;
}

void step_l4_boss(L4BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack) {
  switch (boss.victory) {
    case kL4Fighting:
      fight(boss, p, left, right, jump, attack);
      break;
    case kL4Waiting:
      step_boss_run(boss);
      advance_stun(boss);
      // The player is not stepped here, so the running boss must come to him: the climb starts
      // when he is 21..59 pixels left of its x while it runs right.
      if (boss.running_left == 0 && boss.x - 60 < p.x && p.x < boss.x - 20) boss.victory = kL4Climbing;
      break;
    case kL4Climbing:
      p.y -= kL4ClimbStep;
      // Rises one climb step per tick and is held at kL4RideY-1 once above the ride height.
      if (p.y < kL4RideY) {
        p.y = kL4RideY - 1;
        boss.victory = kL4Riding;
      }
      break;
    case kL4Riding:
      step_boss_run(boss);
      if (boss.x > kL4RideOffX) boss.victory = kL4Done;
      break;
    // The done phase and any other value do nothing.
    default:
      break;
  }
}

}  // namespace vardoke::systems
