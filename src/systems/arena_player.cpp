/*
 * Steps the boss-arena player one tick at a time, using the numbers in the arena tables.
 * step_arena_player plays the entry drop first, then any death and rise; otherwise it applies
 * gravity, walking, jumping and swing starts. step_arena_player_attack reads the swing counter
 * that the movement step starts, draws the club from it and counts it down. kill_arena_player only
 * starts a death; step_death plays it out and ends it with a respawn at the last spot where the
 * player stood without falling, jumping or dying.
 */
#include "systems/arena_player.h"

#include <algorithm>

#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

std::size_t index_of(std::int32_t value) { return static_cast<std::size_t>(value); }

// The falling-over frames, then the rise; false when the tick is over.
bool step_death(ArenaPlayer& p, bool attack) {
  // The first death step freezes the spot where the player fell, and every later step draws from
  // it.
  if (p.death_step == 1) {
    p.death_x = p.x;
    p.death_y = p.y;
  }
  // Steps 1..8 pick kArenaDeathFrame[0..7]; for example, step 3 shows frame 22.
  if (p.death_step <= kArenaDeathSteps) {
    p.frame = kArenaDeathFrame[index_of(p.death_step - 1)];
    p.x = p.death_x;
    p.death_step += 1;
    p.frame_dx = kArenaDeathDx;
    p.frame_dy = 0;
    return false;
  }
  // From step 9 on, death_step stops counting. Each tick lifts the body 4 pixels and switches
  // between the two rise poses by the rise counter's low bit.
  p.death_y -= kArenaRiseStep;
  p.frame_dx = 0;
  p.frame_dy = 0;
  p.frame = kPoseRise + (p.death_rise & 1);
  p.death_rise += 1;
  p.x = p.death_x;
  p.y = p.death_y;
  // Attack cuts the rise short: the respawn comes on this tick.
  if (attack) p.death_y = -1;
  else if (p.death_y > 0) return false;

  // A player who died on the floor at y 166 rises for 42 ticks (166 - 42 x 4 = -2) before landing
  // here.
  p.x = p.respawn_x;
  p.y = p.respawn_y;
  p.blink_ticks = kArenaBlinkTicks;
  p.facing_left = false;
  p.walk_phase = 0;
  p.jump_tick = 0;
  p.attack_ticks = 0;
  p.death_step = 0;
  p.death_rise = 0;
  p.dying = 0;
  // The timer gains 10 per respawn while below 30: 0, 10, 20, 30, and then it stays at 30.
  if (p.timer < kArenaTimerLimit) p.timer += kArenaTimerStep;
  // Lives may reach -1, which freezes the actor in both step functions.
  p.lives -= 1;
  return false;
}

// In the air the gait does not advance. A jump (jump_tick non-zero) moves the player 7 pixels a
// tick, a fall 5, and the facing turns without the turn pose.
void walk(ArenaPlayer& p, bool to_left, bool airborne) {
  const std::int32_t sign = to_left ? -1 : 1;
  if (airborne) {
    p.x += sign * kArenaAirStep;
    if (p.jump_tick != 0) p.x += sign * kArenaJumpExtraStep;
    p.facing_left = to_left;
    return;
  }
  // The phase advances before it is used, so a walk from phase 0 takes phase 1's 6-pixel step
  // first.
  p.walk_phase = (p.walk_phase + 1) % static_cast<std::int32_t>(kArenaWalkCycle);
  const std::size_t phase = index_of(p.walk_phase);
  p.frame = kArenaWalkFrame[phase];
  p.x += sign * kArenaWalkStep[phase];
  // Keeping the same facing draws the gait's offset, mirrored by the sign; for example, phase 1
  // facing left gives frame_dx +6.
  if (p.facing_left == to_left) {
    p.frame_dx = sign * kArenaWalkOffset[phase];
  } else {
    p.frame = kPoseTurn;  // turning costs the gait's frame, not its step
    p.facing_left = to_left;
  }
}

// Up to four counter steps a tick; true when the jump ended (the player now falls).
bool step_jump(ArenaPlayer& p) {
  // Each counter value n (the value after the step) lifts the player 2 pixels while n < length -
  // 6, and 1 pixel while length - 8 < n < length. For length 17, n 2..9 lift 2, n 10 lifts 3 and n
  // 11..16 lift 1: 25 pixels in all. The jump ends at n 18, after 17 sub-steps spread over five
  // ticks.
  for (std::int32_t i = 0; i < kArenaJumpSubSteps && p.jump_tick != 0; ++i) {
    const std::int32_t c = p.jump_tick;
    p.jump_tick = c + 1;
    // The sound is only raised on the first sub-step, and never for the standard jump of 17.
    if (c == 1 && p.jump_length > kArenaLaunchSoundLength) p.launch_sound = true;
    const std::int32_t n = c + 1;
    const std::int32_t length = p.jump_length;
    if (length - 8 < n && n < length) p.y -= 1;
    if (n < length - 6) p.y -= 2;
    if (n > length) {
      p.jump_tick = 0;
      p.frame = kPoseFalling;
      return true;
    }
  }
  // The falling pose is shown during the climb as well.
  p.frame = kPoseFalling;
  return false;
}

}  // namespace

ArenaPlayer make_arena_player(std::int32_t level, std::int32_t lives, std::int32_t score) {
  ArenaPlayer p;
  // Level 4 puts the player at x 210 and every other level at 60; the player starts above the
  // screen, with the entry drop still to come.
  p.x = level == 4 ? kArenaStartXLevel4 : kArenaStartX;
  p.y = kArenaStartY;
  p.prev_x = kArenaStartX;
  p.prev_y = kArenaStartY;
  p.lives = lives;
  p.score = score;
  return p;
}

void step_arena_player(ArenaPlayer& p, bool left, bool right, bool jump, bool attack) {
  // Out of lives: no field changes.
  if (p.lives < 0) return;
  // The entry drop moves 4 pixels a tick for 42 ticks, from y -40 to 128; gravity then takes the
  // player to the floor. frame_dx alternates 0 and 1.
  if (p.drop_ticks > 0) {
    p.frame = kPoseDrop;
    p.frame_dx = p.drop_ticks & 1;
    p.frame_dy = -kArenaDropStep;
    p.y += kArenaDropStep;
    p.drop_ticks -= 1;
    p.facing_left = false;
    return;
  }
  // While dying, no walking, jumping, swing or blink happens.
  if (p.death_step > 0) {
    step_death(p, attack);
    return;
  }
  p.frame = 0;
  p.frame_dx = 0;
  p.frame_dy = 0;
  bool falling = false;
  // Gravity applies only when not jumping: 10 pixels a tick, clamped at the floor's 166.
  if (p.jump_tick == 0 && p.y < kArenaFloorY) {
    p.frame = kPoseFalling;
    falling = true;
    p.y = std::min(p.y + kArenaGravityStep, kArenaFloorY);
  }
  // A swing in progress blocks walking; when both directions are held, left wins, here and in the
  // swing's move below.
  const std::int32_t held_swing = p.attack_ticks;
  if (held_swing == 0 && (left || right)) walk(p, left, falling || p.jump_tick != 0);
  // A jump that ends this tick counts as a fall, so no new jump starts and the swing uses the air
  // poses.
  if (p.jump_tick > 0 && step_jump(p)) falling = true;
  if (!falling && p.jump_tick == 0 && jump) {
    p.jump_tick = 1;
    p.jump_length = kArenaJumpLength;
  }
  // A new swing starts only when none is held; its counter starts at 2.
  if (attack && held_swing == 0) p.attack_ticks = 2;
  if (p.attack_ticks > 0) {
    // k = base - attack_ticks. On the ground, counter 2 gives pose 0 and counter 1 gives pose 1;
    // in the air, they give poses 2 and 3.
    const std::int32_t base = (falling || p.jump_tick != 0) ? 4 : 2;
    const std::int32_t k = std::clamp(base - p.attack_ticks, 0, 3);
    p.frame = kArenaSwingPose[index_of(k)].frame;
    p.frame_dy = kArenaSwingPose[index_of(k)].frame_dy;
    if (left) {
      p.x -= kArenaAirStep;
      p.facing_left = true;
    } else if (right) {
      p.x += kArenaAirStep;
      p.facing_left = false;
    }
  }
  // The respawn spot follows the player only while it stands still on firm footing and is not
  // dying.
  if (!falling && p.jump_tick == 0 && p.dying == 0) {
    p.respawn_x = p.x;
    p.respawn_y = p.y;
  }
  // Blink counters above 99 are left alone. From 39 the counter runs out in 39 ticks, flipping
  // blink_phase each tick.
  if (p.blink_ticks >= 1 && p.blink_ticks <= kArenaBlinkLimit) {
    p.blink_ticks -= 1;
    p.blink_phase = 1 - p.blink_phase;
  }
}

void step_arena_player_attack(ArenaPlayer& p) {
  // The club stays hidden unless this tick of a swing draws it.
  p.club_frame = -1;
  if (p.lives < 0) return;
  // Dying or dropping cancels any swing.
  if (p.dying != 0 || p.drop_ticks != 0) {
    p.attack_ticks = 0;
    return;
  }
  const std::int32_t a = p.attack_ticks;
  if (a == 0) return;
  // Counter 2 uses row 0 (club frame 13 at dx ±14, dy -15); counter 1 uses row 1 (frame 6 at dx
  // ±20, dy 3).
  const ArenaClubRow& row = kArenaClubRow[a >= 2 ? 0 : 1];
  p.club_frame = row.club_frame;
  p.club_dx = p.facing_left ? -row.club_dx : row.club_dx;
  p.club_dy = row.club_dy;
  p.attack_ticks = a - 1;
}

void kill_arena_player(ArenaPlayer& p) {
  // A death in progress, rise included, is not restarted.
  if (p.death_step > 0) return;
  // The rise counter starts at 1, so the rise poses go 17, 16, 17 and so on.
  p.death_step = 1;
  p.death_rise = 1;
}

}  // namespace vardoke::systems
