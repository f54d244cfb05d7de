/*
 * Runs the player's tick in priority order. A warp sequence replaces everything; otherwise the
 * freeze countdown runs, and then dying, climbing or being carried each end the step early. A
 * normal step tests for a fall, records the safe point while grounded, latches the club press,
 * walks with the walk cycle, runs jump sub-steps and starts a jump on up. gravity_flag doubles as
 * the jump phase counter, nonzero meaning a jump is running. club_flag, set here, is counted down
 * by count_down_club after drawing.
 */
#include "systems/player_movement.h"

#include "systems/player_damage.h"
#include "systems/player_tables.h"

namespace vardoke::systems {
namespace {

// The mask as the feet test reads it: columns clamp to the screen, rows off the screen read row 199.
bool foot_solid(const SystemsState& state, std::int64_t x, std::int64_t y) {
  const int column = static_cast<int>(x < 0 ? 0 : (x > 319 ? 319 : x));
  const int row = static_cast<int>((y < 0 || y > 199) ? 199 : y);
  return mask_solid(state, column, row);
}

bool feet_on_ground(const SystemsState& state, std::int32_t y) {
  // The feet are 29 px below player_y, probed at x + 8 and x + 23; either one being solid counts
  // as ground.
  const std::int64_t feet = std::int64_t{y} + 29;
  return foot_solid(state, std::int64_t{state.player_x} + 8, feet) ||
         foot_solid(state, std::int64_t{state.player_x} + 23, feet);
}

void step_warp_sequence(SystemsState& state) {
  // Phases 1 and 2 advance cave_warp_freeze by one per tick. At phase 3 sequence_hold is set and
  // the value is no longer advanced here.
  const std::int32_t phase = state.cave_warp_freeze & 3;
  state.sprite_dx = 4;
  state.sprite_dy = 0;
  state.player_sprite = kSpriteSequence + phase;
  if (phase == 3) {
    state.sequence_hold = 1;
  } else {
    state.cave_warp_freeze += 1;
  }
}

void step_dying(SystemsState& state) {
  // death_flag 1..8 shows the death sprites over eight ticks, and the first tick captures the
  // death point. After that the ghost rises 4 px a tick, drawn as an offset from the unmoved
  // player position, until it reaches the top or attack is pressed; then lose_life runs. With
  // ghost_frames 0 the ghost is skipped.
  if (state.death_flag == 1) {
    state.death_x = state.player_x;
    state.death_y = state.player_y;
  }
  if (state.death_flag < 9) {
    state.player_sprite = kDeathSprites[static_cast<std::size_t>(state.death_flag - 1)];
    state.death_flag += 1;
    state.sprite_dx = -5;
    return;
  }
  if (state.ghost_frames == 0) {
    lose_life(state);
    return;
  }
  const std::int32_t old_frames = state.ghost_frames;
  state.death_y -= 4;
  state.ghost_frames += 1;
  state.sprite_dx = state.death_x - state.player_x;
  state.sprite_dy = state.death_y - state.player_y;
  state.player_sprite = kSpriteGhost + (old_frames & 1);
  if (state.input_attack) {
    state.death_y = -1;
    lose_life(state);
  } else if (state.death_y <= 0) {
    lose_life(state);
  }
}

void step_climbing(SystemsState& state) {
  state.gravity_flag = 0;
  if (state.input_up) {
    state.player_y -= 4;
    state.walk_frame ^= 1;
  }
  if (state.input_down) {
    state.player_y += 4;
    state.walk_frame ^= 1;
  }
  state.player_sprite = kSpriteClimbing + (state.walk_frame & 1);
}

void remember_safe_point(SystemsState& state) {
  state.respawn_x = state.player_x;
  state.respawn_y = state.player_y;
  state.respawn_screen = state.screen;
  state.respawn_cave = state.cave_flag ? state.cave_index : -1;
  state.respawn_secret = state.secret_flag ? state.secret_index : -1;
  state.respawn_carried = 0;
}

// On the ground the walk cycle sets the step and the sprite; returns the step.
std::int32_t advance_walk(SystemsState& state, bool on_ground, bool keeps_facing, std::int32_t sign) {
  // In the air the step is always kAirStep and the walk cycle and sprite are left alone.
  if (!on_ground) return kAirStep;
  std::int32_t index = state.walk_frame % static_cast<std::int32_t>(kWalkCycle);
  if (index < 0) index += static_cast<std::int32_t>(kWalkCycle);  // a saved game may hold anything
  // The index advances before use, so walk_frame 5 wraps to row 0: 4 px, sprite 0.
  index = (index + 1) % static_cast<std::int32_t>(kWalkCycle);
  state.walk_frame = index;
  const WalkStep& row = kWalkSteps[static_cast<std::size_t>(index)];
  state.player_sprite = row.sprite;
  if (keeps_facing) state.sprite_dx = sign * row.sprite_dx;
  return row.step;
}

// Runs the jump sub-steps; returns true when the jump ended this tick (which counts as a fall).
bool step_jump(SystemsState& state) {
  bool ended = false;
  // Each tick runs four jump phases. The low 7 bits of player_y_vel are the power, and with bit 7
  // set the power is a one-off that saved_jump_power replaces when the jump ends. The jump only
  // rises; falling is left to ground_test once gravity_flag is back to 0.
  for (int sub = 0; sub < 4; ++sub) {
    const std::int32_t power = state.player_y_vel & 0x7F;
    const std::int32_t phase = state.gravity_flag;
    state.gravity_flag = phase + 1;
    // The three tests use the phase from before the increment: power 20 rises 33 px.
    if (phase == 1 && power > 20 && (state.player_y_vel & 0x80) == 0) state.sfx_jump_apex = 1;
    if ((state.player_y_vel & 0x78) != 0 && power - 8 < phase && phase < power) state.player_y -= 1;
    if (power >= 6 && phase < power - 6) state.player_y -= 2;
    // With power 20 the phase that first exceeds it is 21, in the sixth tick of the jump.
    if (power < phase) {
      state.gravity_flag = 0;
      ended = true;
      if (state.player_y_vel & 0x80) state.player_y_vel = state.saved_jump_power;
      break;
    }
  }
  state.player_sprite = kSpriteFalling;
  return ended;
}

}  // namespace

bool warp_sequence_running(const SystemsState& state) {
  return (state.level == 3 || state.level == 7) && (state.cave_warp_freeze & 3) != 0 && state.cave_warp_freeze > 1000;
}

bool ground_test(SystemsState& state) {
  if (state.gravity_flag != 0) return false;
  // A platform counts as ground without reading the mask.
  if (state.on_platform || feet_on_ground(state, state.player_y)) return false;
  state.player_sprite = kSpriteFalling;
  // A fall drops at most 10 px a tick.
  for (int i = 0; i < 10; ++i) {
    state.player_y += 1;
    if (feet_on_ground(state, state.player_y)) break;
  }
  return true;
}

void step_player(SystemsState& state) {
  if (warp_sequence_running(state)) {
    step_warp_sequence(state);
    return;
  }
  if (state.cave_warp_freeze > 0) {
    state.cave_warp_freeze -= 1;
    state.freeze_blink ^= 1;
  }
  state.sprite_dy = 0;
  state.sprite_dx = 0;
  state.player_sprite = 0;

  if (state.death_flag > 0) {
    step_dying(state);
    return;
  }
  if (state.climbing) {
    step_climbing(state);
    return;
  }
  if (state.carried) return;

  bool fell = ground_test(state);
  // The safe point is recorded only when the player is grounded, not falling, alive and not on a
  // platform.
  if (state.gravity_flag == 0 && !fell && state.death_flag == 0 && !state.on_platform) remember_safe_point(state);

  // attack_held latches the press, so attack must be released before another swing starts;
  // club_flag 2 starts a two-tick swing.
  if (!state.input_attack) {
    state.attack_held = 0;
  } else if (state.attack_held == 0 && state.club_flag == 0) {
    state.attack_held = 1;
    state.club_flag = 2;
  }

  bool skip_jump = false;
  if (state.input_left && state.club_flag == 0) {
    const bool on_ground = state.gravity_flag == 0 && !fell;
    // keeps_facing is true only when the player already faces left, so the walk row's drawing
    // offset is applied only without a turn.
    const std::int32_t step = advance_walk(state, on_ground, state.facing_left != 0, -1);
    // A turn on the ground shows kSpriteTurning for this tick. In the air the extra 2 px makes a 7
    // px step with kAirStep.
    if (on_ground && !state.facing_left) {
      state.player_x -= step;
      state.player_sprite = kSpriteTurning;
      state.facing_left = 1;
    } else {
      state.player_x -= step;
      state.facing_left = 1;
      if (state.gravity_flag != 0) state.player_x -= 2;
    }
  }
  if (state.input_right && state.club_flag == 0) {
    const bool on_ground = state.gravity_flag == 0 && !fell;
    const std::int32_t step = advance_walk(state, on_ground, state.facing_left == 0, 1);
    if (on_ground && state.facing_left) {
      state.player_x += step;
      state.player_sprite = kSpriteTurning;
      state.facing_left = 0;
      skip_jump = true;
    } else {
      state.player_x += step;
      state.facing_left = 0;
      if (state.gravity_flag != 0) state.player_x += 2;
    }
  }

  if (state.gravity_flag != 0 && !skip_jump) {
    if (step_jump(state)) fell = true;
  }
  // Up starts a jump only from the ground; its phases begin in the next tick.
  if (!fell && state.gravity_flag == 0 && state.input_up) state.gravity_flag = 1;

  if (state.club_flag != 0) {
    // club_flag 2 uses pose 0 and club_flag 1 uses pose 1, with 2 added in the air; club_flag 1 in
    // the air uses pose 3. While swinging, walking above is blocked and left or right drifts the
    // player by kAirStep instead.
    std::int32_t index = 2 - state.club_flag;
    if (state.gravity_flag != 0 || fell) index += 2;
    if (state.club_flag >= 1 && state.club_flag <= 2) {
      const ClubPose& pose = kClubPoses[static_cast<std::size_t>(index)];
      state.player_sprite = pose.sprite;
      state.sprite_dy = pose.sprite_dy;
    }
    if (state.input_left) {
      state.player_x -= kAirStep;
      state.facing_left = 1;
    }
    if (state.input_right) {
      state.player_x += kAirStep;
      state.facing_left = 0;
    }
  }
}

void count_down_club(SystemsState& state) {
  if (state.death_flag != 0 || state.cave_warp_freeze != 0) {
    state.club_flag = 0;
  } else if (state.club_flag > 0) {
    state.club_flag -= 1;
  }
}

}  // namespace vardoke::systems
