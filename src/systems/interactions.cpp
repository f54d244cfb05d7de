/*
 * Applies the player-versus-entity hit tests once per tick. step_interactions builds a probe from
 * the state, runs run_hit_tests and applies the result in a fixed order: damage and hit sound, one
 * power-up, rewards, bounce, climbing, cave door, cave exit, and last the platform snap. The
 * helpers write only into SystemsState and the entity list. exit_cave_to is also the path
 * leave_cave takes at once when the enhanced delay is off.
 */
#include "systems/interactions.h"

#include <algorithm>
#include <limits>

#include "core/entity.h"
#include "systems/cave_width.h"
#include "systems/player_damage.h"
#include "systems/rewards.h"

namespace vardoke::systems {
namespace {

// Matched together with an entity's hits value to find the entrance of the cave a door leads to.
constexpr std::int32_t kCaveEntrance = static_cast<std::int32_t>(core::EntityType::CaveEntrance);

// A revealed power-up that waits is taken when nothing else was.
std::int32_t take_revealed_power_up(SystemsState& state) {
  // Only the first entity with reveal_done set is taken per call: it is cleared, deactivated and
  // hidden, and -1 means none was waiting.
  for (core::Entity& e : state.entities) {
    if (!e.reveal_done) continue;
    e.reveal_done = 0;
    e.active = 0;
    e.visible = 0;
    // The power-up id is the low seven bits of flags; the top bit is dropped.
    return static_cast<std::int32_t>(e.flags & 0x7Fu);
  }
  return -1;
}

// Order matters: a climb started this tick is clamped in the same call, and the leave tests run
// after the clamp, so leaving at the top sets climb_leave_y last.
void apply_climb(SystemsState& state, const HitResult& result) {
  // A start while already climbing is ignored; a new climb snaps x to the ladder and resets facing
  // and the walk frame.
  if (result.climb_start && !state.climbing) {
    state.player_x = result.climb_x;
    state.climb_top = result.climb_top;
    state.climb_bottom = result.climb_bottom;
    state.climbing = 1;
    state.facing_left = 0;
    state.walk_frame = 0;
    state.gravity_flag = 0;
  }
  if (state.climbing) {
    state.gravity_flag = 0;
    // Raised to the top first, then lowered to the bottom: crossed limits leave the bottom.
    if (state.player_y < state.climb_top) state.player_y = state.climb_top;
    // Example: top 40, bottom 30, y 20 is raised to 40 and then lowered to 30.
    if (state.player_y > state.climb_bottom) state.player_y = state.climb_bottom;
  }
  if (result.climb_leave_top && state.climbing) {
    state.player_y = result.climb_leave_y;
    state.climbing = 0;
  }
  // Leaving at the bottom only ends the climb; y keeps its clamped value.
  if (result.climb_leave_bottom && state.climbing) state.climbing = 0;
}

void start_cave_door(SystemsState& state, std::int32_t cave) {
  if (cave < 0 || state.cave_flag || !state.input_down || state.door_sequence != 0 || state.cave_warp_freeze != 0) return;
  // door_sequence packs the cave above the low two phase bits: cave 3 gives 3*4+2 = 14, phase 2,
  // read back by step_cave_door. The bound keeps cave*4+3 within int32.
  if (cave > (std::numeric_limits<std::int32_t>::max() - 3) / 4) return;  // no sequence can hold it
  state.door_sequence = cave * 4 + 2;
  // The player is aligned with the first matching entrance; with none, x is unchanged.
  for (const core::Entity& e : state.entities) {
    if (e.type == kCaveEntrance && e.hits == cave) {
      state.player_x = e.x;
      break;
    }
  }
  state.player_sprite = 44;
  state.sprite_dx = 4;
  state.door_started = 1;
}

void leave_cave(SystemsState& state, const HitResult& result) {
  // A negative exit_screen means no exit was touched.
  if (result.exit_screen < 0 || !state.cave_flag) return;
  // Enhanced mode defers the exit: it stores the target and the starting position and waits 12
  // ticks, ignoring further exits while one is pending or delayed.
  if (state.enhanced) {
    if (state.cave_exit_pending || state.cave_exit_delay != 0) return;
    state.pending_exit_screen = result.exit_screen;
    state.pending_exit_x = result.exit_x;
    state.pending_exit_y = result.exit_y;
    state.cave_exit_pending = 1;
    state.cave_exit_delay = 12;
    state.exit_from_x = state.player_x;
    state.exit_from_y = state.player_y;
    return;
  }
  exit_cave_to(state, result.exit_screen, result.exit_x, result.exit_y);
}

}  // namespace

// The respawn point becomes the exit with no cave, secret or carried state, so a later death
// restarts outside.
void exit_cave_to(SystemsState& state, std::int32_t screen, std::int32_t x, std::int32_t y) {
  state.player_x = x;
  state.player_y = y;
  state.respawn_x = x;
  state.respawn_y = y;
  state.respawn_screen = screen;
  state.respawn_cave = -1;
  state.respawn_secret = -1;
  state.respawn_carried = 0;
  state.cave_flag = 0;
  state.cave_index = -1;
  state.screen = screen;
  state.gravity_flag = 0;
  state.hurt_timer = 39;
  state.screen_changed = 1;
  state.skip_player_step = 1;
}

PlayerProbe make_player_probe(const SystemsState& state) {
  PlayerProbe probe;
  probe.x = state.player_x;
  probe.y = state.player_y;
  probe.attacking = state.club_flag > 0 ? 1 : 0;
  probe.club = state.club_flag;
  probe.facing_left = state.facing_left ? 1 : 0;
  probe.up = state.input_up;
  probe.down = state.input_down;
  probe.climbing = state.climbing ? 1 : 0;
  // The same width-minus-8 limit that cave_bounds applies outside level 3; -1 outside a valid
  // cave.
  probe.cave_limit = (state.cave_flag && is_cave_number(state.cave_index)) ? cave_width(state.cave_index) - 8 : -1;
  probe.axe = state.has_axe;
  probe.level = state.level;
  probe.jump_phase = state.gravity_flag;
  return probe;
}

void step_interactions(SystemsState& state) {
  if (state.death_flag > 0) return;
  const HitResult result = run_hit_tests(state.entities, make_player_probe(state));

  if (result.damage > 0) damage_player(state, result.damage);
  if (result.hit_sound) state.sfx_hit = 1;

  // A power-up struck by the tests wins; a waiting revealed one is taken only when none was
  // struck, so at most one power-up applies per tick.
  const std::int32_t power_up = result.power_up >= 0 ? result.power_up : take_revealed_power_up(state);
  if (power_up >= 0) {
    apply_power_up(state, power_up);
    state.sfx_generic = 1;
  }

  apply_rewards(state, result);

  // The bounce replaces the vertical velocity, so the old one is kept in saved_jump_power first;
  // an enhanced player still posing is not bounced.
  if (result.bounce && !(state.enhanced && state.player_pose_frames > 0)) {
    state.player_x += result.bounce_dx;
    state.player_y += result.bounce_dy;
    state.saved_jump_power = state.player_y_vel;
    state.player_y_vel = result.bounce_power;
    state.gravity_flag = 1;
    state.sfx_bounce = 1;
  }

  apply_climb(state, result);
  start_cave_door(state, result.door_cave);
  leave_cave(state, result);

  // on_platform is cleared every tick and set again only when a platform was touched outside a
  // jump; y is snapped 29 above it, so platform 120 gives y 91.
  state.on_platform = 0;
  if (result.platform_y >= 0 && state.gravity_flag == 0) {
    state.on_platform = 1;
    state.player_y = result.platform_y - 29;
  }
}

}  // namespace vardoke::systems
