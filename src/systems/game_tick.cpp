/*
 * Runs the first half of a platform-level tick on the shared SystemsState in a fixed order. Input
 * and popups come first, then the entities, with their clock and cleared flag stored back, then
 * balloon visibility, the monster projectile, the horizontal hazard, the hit tests and level 1's
 * carried movement. After that come the hurt countdown and either a skipped step or the cave door,
 * carrier drift and player step. The popups then rise. Entities move before a projectile is
 * launched from their fire_dir, and the frame counter rises last, so every step of the tick sees
 * the same value.
 */
#include "systems/game_tick.h"

#include <cstdlib>

#include "core/entity.h"
#include "systems/entity_update.h"
#include "systems/interactions.h"
#include "systems/level_rules.h"
#include "systems/player_damage.h"
#include "systems/player_movement.h"

namespace vardoke::systems {
namespace {

constexpr int kBalloons = static_cast<int>(core::EntityType::Balloons);

// A popup with timer n stays shown for n ticks (1 goes to 0 and stays active) and hides on the
// tick after.
void count_down_popups(SystemsState& s) {
  for (ScorePopup& p : s.popups) {
    if (p.timer > 0) {
      p.timer -= 1;
      p.active = 1;
    } else {
      p.active = 0;
    }
  }
}

bool hurt_or_dying(const SystemsState& s) { return s.hurt_timer != 0 || s.death_flag != 0; }

void step_projectile(SystemsState& s) {
  // Only one projectile flies at a time. It launches from the first entity in vector order with a
  // nonzero fire_dir, 4 px below that entity.
  if (s.projectile_dir == 0) {
    for (const core::Entity& e : s.entities) {
      if (e.fire_dir == 0) continue;
      s.projectile_dir = e.fire_dir;
      s.projectile_x = e.x;
      s.projectile_y = e.y + 4;
      break;
    }
  }
  if (s.projectile_dir == 0) return;
  // Direction 1 moves it right; any other nonzero value moves it left.
  s.projectile_x += s.projectile_dir == 1 ? 8 : -8;
  // Unsigned: anything left of -16 is off the screen as well.
  if (static_cast<std::uint32_t>(s.projectile_x + 16) > 352u) {
    s.projectile_dir = 0;
    return;
  }
  if (!hurt_or_dying(s) && std::abs(s.projectile_x - s.player_x) < 20 && std::abs(s.projectile_y - s.player_y) < 16) {
    s.projectile_dir = 0;
    damage_player(s, 1);
  }
}

void step_hazard(SystemsState& s) {
  // There is no hazard in caves or secret areas, and a direction of 0 means none is moving.
  if (s.cave_flag || s.secret_flag || s.hazard_dir == 0) return;
  if (s.hazard_dir == 1) {
    s.hazard_x += 8;
    // A hazard leaving the screen ends before its hit test.
    if (s.hazard_x > 320) s.hazard_dir = 0;
  } else {
    s.hazard_x -= 8;
    if (s.hazard_x < 0) s.hazard_dir = 0;
  }
  if (s.hazard_dir == 0) return;
  if (s.player_x - 10 < s.hazard_x && s.hazard_x < s.player_x + 25 && s.player_y - 13 < s.hazard_y &&
      s.hazard_y < s.player_y + 16 && s.cave_warp_freeze == 0) {
    s.hazard_dir = 0;
    if (!hurt_or_dying(s)) damage_player(s, 1);
  }
}

// Level 1's balloons carry the player across screen 9 and let go on screen 12.
void level1_carried(SystemsState& s) {
  // On screen 9 the player rises diagonally, 3 px right and 3 px up a tick.
  if (s.level != 1 || !s.carried) return;
  if (s.screen == 9) {
    s.player_x += 3;
    s.player_y -= 3;
  } else if (s.screen == 12) {
    // On screen 12 the player is held at y 80 and moved right until x reaches 60, then released
    // with hurt_timer 39. The countdown below takes that to 38 in the same tick.
    if (s.player_x >= 60) {
      s.carried = 0;
      s.hurt_timer = 39;
    } else {
      s.player_y = 80;
      s.player_x += 5;
    }
  }
}

void latch_attack(SystemsState& s) {
  // A swing (club_flag 2) starts only on a fresh press with no swing running; holding the key does
  // not repeat it.
  if (!s.input_attack) {
    s.attack_held = 0;
  } else if (s.attack_held == 0 && s.club_flag == 0) {
    s.attack_held = 1;
    s.club_flag = 2;
  }
}

// On screens 10 and 11 the carrier drifts down and the player steers it.
void carrier_drift(SystemsState& s) {
  if (!s.carried || s.death_flag != 0 || (s.screen != 10 && s.screen != 11)) return;
  const std::int32_t old_y = s.player_y;
  s.player_y += 2;
  if (s.input_left && s.player_x > 4) s.player_x -= 5;
  if (s.input_right) s.player_x += 5;
  // Up replaces the 2 px drift with a 6 px rise: for example y 50 becomes 52, then 44. It only
  // applies while the drifted y is above 30.
  if (s.input_up && s.player_y > 30) s.player_y = old_y - 6;
  if (s.input_down) s.player_y += 5;
  // The respawn point follows the carrier every tick, always at y 100.
  s.respawn_x = s.player_x;
  s.respawn_y = 100;
  s.respawn_screen = s.screen;
  s.respawn_carried = 1;
}

}  // namespace

void tick_systems(SystemsState& s, const TickInput& input) {
  apply_tick_input(s, input);
  count_down_popups(s);

  // The context is taken before anything else in the tick moves.
  const EntityUpdateResult updated = update_entities(s.entities, entity_update_context(s));
  s.entity_clock = updated.entity_clock;
  s.monsters_cleared = updated.monsters_cleared ? 1 : 0;

  if (s.level == 1 || s.level == 5) {
    for (core::Entity& e : s.entities) {
      // On levels 1 and 5, balloons are hidden while the player is carried.
      if (e.type == kBalloons) e.visible = s.carried ? 0 : 1;
    }
  }
  step_projectile(s);
  step_hazard(s);
  step_interactions(s);
  level1_carried(s);

  // Only values 1..99 count down, toggling the blink each tick. 0 and values of 100 or more stay
  // as they are.
  if (s.hurt_timer >= 1 && s.hurt_timer <= 99) {
    s.hurt_timer -= 1;
    s.hurt_blink ^= 1;
  }

  // A door start or skip flag uses up the whole tick: both flags are cleared and only the attack
  // key is latched, with no movement.
  if (s.door_started || s.skip_player_step) {
    s.door_started = 0;
    s.skip_player_step = 0;
    latch_attack(s);
  } else if (!step_cave_door(s)) {
    carrier_drift(s);
    step_player(s);
  }

  for (ScorePopup& p : s.popups) {
    // Active popups rise 4 px a tick.
    if (p.active) p.y -= 4;
  }
  s.frame_counter += 1;
}

}  // namespace vardoke::systems
