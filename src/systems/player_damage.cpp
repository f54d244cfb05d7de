/*
 * Applies hits to the player's energy, starts a death, and later respawns the player at the
 * recorded safe point. A lethal hit sets death_flag 1 and releases any carrier; the dying
 * animation then calls lose_life. lose_life raises screen_changed when the respawn is on another
 * screen or in a different cave or secret area, so the new place gets entered.
 */
#include "systems/player_damage.h"

#include <algorithm>

namespace vardoke::systems {

void damage_player(SystemsState& state, std::int32_t amount) {
  if (state.hurt_timer != 0 || state.death_flag != 0) return;
  if (state.enhanced) state.player_pose_frames = 0;
  // Only damage strictly below the energy is survivable: 5 damage with 5 energy kills.
  if (amount < state.energy) {
    state.energy -= amount;
    state.hurt_timer = 19;
    // God mode refills energy after the deduction, so the hurt timer still starts.
    if (state.god_mode) state.energy = 999;
    return;
  }
  if (state.cave_warp_freeze != 0) return;  // lethal damage is ignored while a warp runs or counts down
  if (state.god_mode) {
    state.energy = 999;
    state.hurt_timer = 19;
    return;
  }
  state.energy = 0;
  state.ghost_frames = 1;
  state.death_flag = 1;
  release_carrier(state);
}

void release_carrier(SystemsState& state) {
  if (state.carried && (state.level == 1 || state.level == 5)) {
    state.carrier_floating = 1;
    state.carrier_float_x = state.player_x;
    state.carrier_float_y = state.player_y - 30;
  } else {
    state.carrier_floating = 0;
  }
}

void lose_life(SystemsState& state) {
  state.lives -= 1;
  if (state.lives < 0) {
    state.level_ended = 1;
    return;
  }
  // The respawn x is kept within 6..285 so the player reappears on screen.
  state.player_x = std::clamp(state.respawn_x, 6, 285);
  state.player_y = state.respawn_y;

  const std::int32_t old_cave_flag = state.cave_flag, old_cave_index = state.cave_index;
  const std::int32_t old_secret_flag = state.secret_flag, old_secret_index = state.secret_index;
  if (state.respawn_cave >= 0) {
    state.cave_flag = 1;
    state.cave_index = state.respawn_cave;
    state.secret_flag = 0;
    state.secret_index = -1;
  } else if (state.respawn_secret >= 0) {
    state.secret_flag = 1;
    state.secret_index = state.respawn_secret;
    state.cave_flag = 0;
    state.cave_index = -1;
  } else {
    state.cave_flag = 0;
    state.cave_index = -1;
    state.secret_flag = 0;
    state.secret_index = -1;
  }
  // The cave and secret flags are compared with their values from before the respawn, so a respawn
  // on the same screen but in a different area still reloads.
  if (state.respawn_screen != state.screen) {
    state.screen = state.respawn_screen;
    state.screen_changed = 1;
  } else if (old_cave_flag != state.cave_flag || old_cave_index != state.cave_index ||
             old_secret_flag != state.secret_flag || old_secret_index != state.secret_index) {
    state.screen_changed = 1;
  }

  state.death_flag = 0;
  state.ghost_frames = 0;
  state.axe_flag = 0;
  state.climbing = 0;
  state.facing_left = 0;
  state.walk_frame = 0;
  state.gravity_flag = 0;
  state.club_flag = 0;
  state.has_axe = 0;
  state.door_sequence = 0;
  state.sequence_hold = 0;
  state.hurt_blink = 0;
  state.player_y_vel = 20;
  state.energy = 10;
  state.hurt_timer = 39;
  state.carried = state.respawn_carried;

  state.frame_counter = 0;
  // A timer of 0 restarts at 50 and a nonzero timer below 11 gains 10 (4 becomes 14); higher
  // timers stay as they are.
  if (state.timer == 0) {
    state.timer = 50;
  } else if (state.timer < 11) {
    state.timer += 10;
  }
}

}  // namespace vardoke::systems
