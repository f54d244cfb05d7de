/*
 * Runs the level-6 boss fight. Each tick the launch pad may throw the player, the boss frame
 * advances through its cycle, a club hit outside the punch frames is registered, the current
 * frame's punch zones may kill the player, and only then is the player stepped and clamped, so the
 * kill test uses the position from before this tick's movement.
 */
#include "systems/l6_boss.h"

#include <algorithm>

#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

bool punching(std::int32_t frame) { return frame >= kL6PunchFirst && frame <= kL6PunchLast; }

// The starting tick also lifts, and each lift is clamped at the ceiling.
void launch_pad(L6BossState& boss, ArenaPlayer& p) {
  if (boss.punch == 0 && p.y == kArenaFloorY && p.x >= kL6PadMinX && p.x <= kL6PadMaxX && p.dying == 0) {
    p.jump_tick = 1;
    p.jump_length = kL6PadJumpLength;
    boss.punch = 1;
  }
  // One lift a tick, three ticks in a row.
  if (boss.punch > 0) {
    p.y = std::max(p.y - kL6PadLift, kL6Ceiling);
    boss.punch = (boss.punch + 1) & 3;
  }
}

void advance_frame(L6BossState& boss, bool smooth) {
  // A hit reaction freezes the frame at the hit frame.
  if (boss.hit_reaction > 0) return;
  if (smooth && punching(boss.frame)) {
    boss.slow_toggle = 1 - boss.slow_toggle;
    if (boss.slow_toggle == 1) return;
  }
  // After frame 31 the mask gives 0, which restarts the cycle at kL6CycleFirst.
  boss.frame = (boss.frame + 1) & 31;
  if (boss.frame == 0) boss.frame = kL6CycleFirst;
}

bool in_punch(const ArenaPlayer& p, std::int32_t frame) {
  for (const PunchZone& zone : kL6PunchZones) {
    if (zone.frame == frame && p.x >= zone.min_x && p.x <= zone.max_x && p.y >= zone.min_y && p.y <= zone.max_y) {
      return true;
    }
  }
  return false;
}

}  // namespace

void step_l6_boss(L6BossState& boss, ArenaPlayer& p, bool left, bool right, bool jump, bool attack, bool smooth) {
  launch_pad(boss, p);
  advance_frame(boss, smooth);
  // No hit_reaction check: clubbing during a reaction restarts it and takes damage again.
  if (!punching(boss.frame) && p.attack_ticks == 1 && p.y < kL6HitMaxY && p.x > kL6HitMinX) {
    boss.hit_event = true;
    boss.frame = kL6HitFrame;
    boss.hit_reaction = kL6HitReaction;
    boss.health_bar_end = std::max(boss.health_bar_end - kL6HitDamage, kHealthBarEmpty);
  }
  if (p.blink_ticks == 0 && p.dying == 0 && in_punch(p, boss.frame)) kill_arena_player(p);
  step_arena_player(p, left, right, jump, attack);
  step_arena_player_attack(p);
  p.x = std::clamp(p.x, kL6MinX, kL6MaxX);
  if (boss.health_bar_end <= kHealthBarEmpty) boss.victory = 1;
}

}  // namespace vardoke::systems
