// Entities that stay in place or move on a fixed pattern: breakables, the ancestor ghost, platforms,
// fire, the cave spider and bat, level 3's animated food, snake and dropping shot.
#include <algorithm>

#include "core/game_rng.h"
#include "systems/entity_behaviours.h"
#include "systems/entity_frames.h"
#include "systems/entity_update_tables.h"

namespace vardoke::systems {

// Zero or fewer hits removes the entity. Otherwise the frame rises as hits drop: an Egg with 2
// hits shows kEggFrameBase - 2.
void step_breakable(core::Entity& e) {
  if (e.hits <= 0) {
    e.active = 0;
    e.visible = 0;
    return;
  }
  using enum core::EntityType;
  switch (core::entity_type(e)) {
    case Egg: e.frame = kEggFrameBase - e.hits; break;
    case Rock: e.frame = kRockFrameBase - e.hits; break;
    default: e.frame = e.hits < 2 ? kBreakableCracked : kBreakableWhole; break;
  }
  e.visible = 1;
}

void step_ancestor_ghost(core::Entity& e, const EntityUpdateContext& context) {
  // Bit 7 of flags marks the reveal and the low 7 bits hold the power-up. The item follows the
  // player's x while reveal_y grows by reveal_dy + 4 and reveal_dy by 4 each tick. When the
  // pre-step reveal_dy equals kRevealLastRise, reveal_done is set and bit 7 is cleared.
  if (e.flags & 0x80u) {
    // The revealed power-up rises from the ghost and then waits to be taken.
    const std::uint32_t power_up = e.flags & 0x7Fu;
    if (power_up < kPowerUpIcons.size()) e.frame = kPowerUpIcons[power_up];
    e.x = context.player_x;
    e.visible = 1;
    const std::int32_t old_dy = e.reveal_dy;
    e.reveal_y += e.reveal_dy + 4;
    e.reveal_dy += 4;
    e.y = e.reveal_y;
    if (old_dy == kRevealLastRise) {
      e.reveal_done = 1;
      e.flags = power_up;
    }
    return;
  }
  // hits is the ghost's timer and stops at kGhostGone. The ghost is invisible before kGhostAppear,
  // shows appearing frames at two ticks each, circles one pixel per tick around a 4-tick square,
  // then shows fading frames.
  const std::int32_t t = e.hits;
  if (t < kGhostGone) e.hits = t + 1;
  if (t < kGhostAppear || t >= kGhostGone) {
    e.visible = 0;
  } else if (t < kGhostCircle) {
    e.visible = 1;
    e.frame = kGhostAppearFrame + (t - kGhostAppear) / 2;
  } else if (t < kGhostFade) {
    e.visible = 1;
    e.frame = kGhostCircleFrame;
    switch (t % 4) {
      case 0: e.x += 1; break;
      case 1: e.y += 1; break;
      case 2: e.x -= 1; break;
      default: e.y -= 1; break;
    }
    // The power-up number comes from game_rng_mod(6) once, on the first circling tick.
    if (t == kGhostCircle) e.flags = static_cast<std::uint32_t>(core::game_rng_mod(6));
  } else {
    e.visible = 1;
    e.frame = kGhostFadeFrame - (t - kGhostFade) / 2;
  }
}

void step_platform(core::Entity& e) {
  // y takes param_d from before its move, so it lags by a tick. param_d moves by speed and turns
  // once it passes param_b or falls below param_a.
  e.y = e.param_d;
  if (e.dir != 0) {
    e.param_d += e.speed;
    if (e.param_d > e.param_b) e.dir = 0;
  } else {
    e.param_d -= e.speed;
    if (e.param_d < e.param_a) e.dir = 1;
  }
}

void step_fire(core::Entity& e, const EntityUpdateContext& context) {
  e.counter += 1;
  // On each even tick hits toggles, switching between base_frame and base_frame + 1.
  if (is_even_tick(context)) e.hits = e.hits != 0 ? 0 : 1;
  e.frame = e.base_frame + e.hits;
}

void step_cave_spider(core::Entity& e) {
  const std::int32_t t = e.hits;
  // The pose comes from the value before the increment. The value kSpiderCycle, or any
  // out-of-range one, uses pose 0, and the pose also sets the reach box in aux and aux_h.
  e.hits = t < kSpiderCycle ? t + 1 : 0;
  const SpiderPose pose = (t >= 0 && t < kSpiderCycle) ? kSpiderPoses[static_cast<std::size_t>(t)] : kSpiderPoses[0];
  e.frame = pose.frame;
  e.aux = pose.reach_w;
  e.aux_h = pose.reach_h;
}

void step_cave_bat(core::Entity& e, const EntityUpdateContext& context) {
  if (e.flags & 2u) return;  // collected
  if (is_even_tick(context)) {
    // On even ticks the bat jitters by -3..3 px vertically and -5..5 px horizontally and flips its
    // wing bit.
    e.y += core::game_rng_mod(7) - 3;
    e.x += core::game_rng_mod(11) - 5;
    e.flags ^= 1u;
  }
  // Raised to the left limit first, then lowered to the right one: in a cave narrower than 78 px the
  // limits cross and the right one wins.
  if (e.x < e.param_a) e.x = e.param_a;
  if (std::int64_t{e.x} > std::int64_t{e.param_b} - kBatRightMargin) e.x = e.param_b - kBatRightMargin;
  // A bat that drifts below kBatLowestY jumps back to kBatResetY.
  if (e.y > kBatLowestY) e.y = kBatResetY;
  e.frame = e.base_frame + static_cast<std::int32_t>(e.flags & 1u);
}

void step_animated_food(core::Entity& e, const EntityUpdateContext& context) {
  // base_frame stores the phase here. Starting at phase 0, hits 0..14 show frame 0, 15 shows frame
  // 1, 16..29 frame 2, 30 frame 3, and 31..44 frame 0. At 45 hits goes back to 14, so the loop
  // repeats from there; hits advances only on odd ticks.
  if (!is_even_tick(context)) e.hits += 1;
  std::int32_t phase = wrap_index(e.base_frame, 4);
  if (phase == 3) {
    phase = 0;
  } else if (phase == 1) {
    phase = 2;
  }
  if (e.hits == 15) {
    phase = 1;
    e.frame = kAnimatedFoodFrames[1];
  } else if (e.hits == 30) {
    phase = 3;
    e.frame = kAnimatedFoodFrames[3];
  } else {
    e.frame = kAnimatedFoodFrames[static_cast<std::size_t>(phase)];
    if (e.hits == 45) e.hits = 14;
  }
  e.base_frame = phase;
}

void step_snake(core::Entity& e, const EntityUpdateContext& context) {
  // hits counts odd ticks mod kSnakeCycle. Values 11 and 20 show the open frame and 12..19 the
  // bite, and a second sprite box x..x + 16, y..y + 20 is set on every tick.
  if (!is_even_tick(context)) {
    e.hits += 1;
    if (e.hits >= kSnakeCycle) e.hits = 0;
  }
  e.second_frame = kSnakeSecondFrame;
  e.second_x = e.x;
  e.second_y = e.y;
  e.second_x2 = e.x + 16;
  e.second_y2 = e.y + 20;
  if (e.hits == 11 || e.hits == 20) {
    e.frame = kSnakeOpenFrame;
  } else if (e.hits >= 12 && e.hits <= 19) {
    e.frame = kSnakeBiteFrame;
  } else {
    e.frame = kSnakeRestFrame;
  }
}

void step_dropping_shot(core::Entity& e, const EntityUpdateContext& context) {
  // State 0 launches a shot from home: straight down (2), or diagonally left (1) or right (3) when
  // the player is more than kShotAim px to that side. It relaunches after leaving the sides or
  // passing y 200.
  if (e.state == 0) {
    e.state = 2;
    e.shot_x = e.home_x + 5;
    e.shot_y = e.home_y + 5;
    if (std::int64_t{context.player_x} < std::int64_t{e.home_x} - kShotAim) {
      e.state = 1;
      e.shot_x = e.home_x + 4;
    } else if (std::int64_t{context.player_x} > std::int64_t{e.home_x} + kShotAim) {
      e.state = 3;
      e.shot_x = e.home_x + 8;
    }
  }
  e.shot_y += kShotFall;
  if (e.state == 1) {
    e.shot_x -= kShotSide;
    e.frame = kShotFrameLeft;
    if (e.shot_x < -10) e.state = 0;
  } else if (e.state == 3) {
    e.shot_x += kShotSide;
    e.frame = kShotFrameRight;
    if (e.shot_x > 320) e.state = 0;
  } else if (e.state == 2) {
    e.frame = kShotFrameDown;
  }
  // The shot's part frame switches once it falls more than 30 px below home_y.
  e.shot_frame = std::int64_t{e.shot_y} <= std::int64_t{e.home_y} + 30 ? kShotPartHigh : kShotPartLow;
  if (e.shot_y > 200) e.state = 0;
  e.x = e.shot_x;
  e.y = e.shot_y;
}

}  // namespace vardoke::systems
