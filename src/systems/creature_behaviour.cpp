// Entities that travel across the screen: jumping fish and chimps, stone-throwing chimps, birds and
// level 7's pteriyaki.
#include <algorithm>

#include "core/game_rng.h"
#include "systems/entity_behaviours.h"
#include "systems/entity_update_tables.h"

namespace vardoke::systems {
namespace {

// A random x in [lo, hi) when the range is positive.
bool draw_in_range(std::int32_t lo, std::int32_t hi, std::int32_t& out) {
  const std::int64_t range = std::int64_t{hi} - lo;
  if (range <= 0 || range > 0x7FFFFFFF) return false;
  out = static_cast<std::int32_t>(lo + core::game_rng_mod(static_cast<std::int32_t>(range)));
  return true;
}

void throw_stone(core::Entity& e) {
  e.param_e = 1;
  e.param_f = e.x + kStoneDx;
  e.param_g = e.y + kStoneDy;
}

void run_off(core::Entity& e, std::int32_t gone_state) {
  e.x += kChimpRunStep;
  e.frame = kChimpRunFrame;
  if (e.x > 320) e.state = gone_state;
}

}  // namespace

void step_jumper(core::Entity& e) {
  // A speed read from a save is whatever the file says. The rules' own stay below 20; within this
  // bound a whole rise or fall, one step less each tick, moves the jumper less than 2^29.
  constexpr std::int32_t kMaxSpeed = 1 << 15;
  const bool sideways = core::entity_type(e) == core::EntityType::JumpingFishL5;
  const std::size_t side = e.dir != 0 ? 0 : 1;  // right, left
  if (sideways) e.x += e.dir != 0 ? kJumpingFishSideStep : -kJumpingFishSideStep;
  if (e.state == 0) {
    const std::int32_t speed = std::clamp(e.param_c, -kMaxSpeed, kMaxSpeed);
    e.y -= speed;
    e.frame = sideways ? kJumpingFishRise[side] : kJumperRiseFrame;
    e.param_c = speed - 1;
    if (e.y < 200) e.visible = 1;
    // The peak is reached when the speed was 1; a saved speed below that peaks at once.
    if (speed <= 1) e.state = 1;
    return;
  }
  const std::int32_t speed = std::clamp(e.param_c, -kMaxSpeed, kMaxSpeed);
  e.y += speed;
  e.frame = sideways ? kJumpingFishFall[side] : kJumperFallFrame;
  e.param_c = speed + 1;
  if (speed < kJumperTopSpeed) return;
  // Below the screen: hidden until the next jump, which may start somewhere else.
  e.state = 0;
  e.y = kJumperHiddenY;
  e.visible = 0;
  if (core::entity_type(e) == core::EntityType::ChimpL7) {
    if (!draw_in_range(e.range_lo, e.range_hi, e.x)) e.x = core::game_rng_mod(kJumperReentryWidth);
  } else if (sideways) {
    e.x = core::game_rng_mod(kJumperReentryWidth);
  }
}

void step_stone_thrower(core::Entity& e) {
  e.aux = 0;
  if (e.param_e != 0) {
    e.param_f -= kStoneSpeed;
    if (e.param_f < kStoneGoneX) e.param_e = 0;
  }
  const bool stone_flies = e.param_e != 0;
  if (core::entity_type(e) == core::EntityType::Chimp) {
    switch (e.state) {
      case 0:
        e.frame = kChimpThrowFrame;
        if (!stone_flies) e.state = 1;
        break;
      case 1: e.frame = kChimpIdleFrame; e.state = 2; break;
      case 2: e.frame = kChimpThrowFrame; throw_stone(e); e.state = 0; break;
      case 3: run_off(e, 4); break;
      default:
        if (e.state >= 4) {
          e.active = 0;
          e.visible = 0;
        }
        break;
    }
    return;
  }
  // Level 5's chimp throws once in a cycle of five throwing poses.
  if (e.state == 0) {
    e.frame = kChimpIdleFrame;
    if (!stone_flies) e.state = 1;
  } else if (e.state >= 1 && e.state <= 6) {
    e.frame = kChimpThrowFrame;
    e.aux = 5;
    if (e.state == 1) throw_stone(e);
    e.state = e.state == 5 ? 0 : e.state + 1;
  } else if (e.state == 7) {
    run_off(e, 8);
  } else if (e.state >= 8) {
    e.active = 0;
  }
}

void step_bird(core::Entity& e, const EntityUpdateContext& context) {
  switch (e.state) {
    case 0:
      if (context.player_x <= kBirdEntryMaxPlayerX) {
        e.x = e.start_x;
        e.state = 1;
        e.path_index = wrap_index(std::int64_t{e.path_index} + 1, 4);
        e.visible = 1;
      } else {
        e.visible = 0;
      }
      break;
    case 1:
      e.y = e.path_y[wrap_index(e.path_index, 4)];
      e.x -= kBirdStep;
      e.frame = e.base_frame + kBirdFrameSteps[static_cast<std::size_t>(wrap_index(e.path_step, 8))];
      e.path_step += 1;
      if (std::int64_t{e.x} - kBirdStep < e.min_x) {
        e.state = 0;
        e.visible = 0;
      }
      break;
    case 2:
      e.x += kBirdKnock;
      e.frame = kBirdHitFrame;
      e.path_step += 1;
      if (e.path_step > 5) e.state = 1;
      break;
    default: break;
  }
}

void step_pteriyaki(core::Entity& e, const EntityUpdateContext& context) {
  const bool odd = !is_even_tick(context);
  e.frame = wrap_index(std::int64_t{e.anim_b} - kPteriyakiFirst, 3) + kPteriyakiFrame;
  if (odd) {
    e.anim_b_step += 1;
    if (e.anim_b_step > 2) {
      e.anim_b_step = 0;
      e.anim_b += 1;
      if (e.anim_b > kPteriyakiLast) {
        e.anim_b = kPteriyakiFirst;
        draw_in_range(e.range_lo, e.range_hi, e.x);
      }
    }
  }
  e.second_y = kSecondY;
  e.second_x = e.second_target_x;
  e.second_frame = wrap_index(std::int64_t{e.anim_a} - kSecondFirst, 3) + kSecondFrame;
  if (odd) {
    e.anim_a_step += 1;
    if (e.anim_a_step >= 3) {
      e.anim_a_step = 0;
      e.anim_a += 1;
      if (e.anim_a > kSecondLast) {
        e.anim_a = kSecondFirst;
        draw_in_range(e.range_lo, e.range_hi, e.second_target_x);
      }
    }
  }
}

}  // namespace vardoke::systems
