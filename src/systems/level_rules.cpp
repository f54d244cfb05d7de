/*
 * Applies the per-tick rules that move the player between screens, caves and secret areas.
 * apply_level_rules runs in a fixed order: carrier, level-5 flyer, x clamp, fall-off death, cave
 * bounds, secret area, then on the surface the level's edge and exit rules, and last the warp
 * finish for levels 3 and 7. screen_changed is the shared guard: most rules do nothing once a
 * change was made this tick. step_cave_door drives the door sequence packed in door_sequence, with
 * the target above the low two phase bits.
 */
#include "systems/level_rules.h"

#include <algorithm>
#include <cstdlib>

#include "systems/cave_width.h"
#include "systems/player_damage.h"

namespace vardoke::systems {
namespace {

constexpr std::int32_t kLevel3CaveRightLimit = 183;
constexpr std::int32_t kFallOffY = 180;

// Arrives at x 285, below the > 295 right-edge trigger, so the next tick does not step back.
void step_left(SystemsState& s) {
  s.screen -= 1;
  s.player_x = 285;
  s.screen_changed = 1;
}

// Arrives at x 6, which is not below the < 6 left-edge trigger.
void step_right(SystemsState& s) {
  s.screen += 1;
  s.player_x = 6;
  s.screen_changed = 1;
}

void go_to(SystemsState& s, std::int32_t screen, std::int32_t x, std::int32_t y) {
  s.screen = screen;
  s.player_x = x;
  s.player_y = y;
  s.screen_changed = 1;
}

// death_flag exactly 1 releases the carrier; alive stops its float; later death ticks raise a
// floating carrier 8 per tick.
void carrier_step(SystemsState& s) {
  if (s.death_flag == 1) {
    release_carrier(s);
  } else if (s.death_flag < 1) {
    s.carrier_floating = 0;
  } else if (s.carrier_floating) {
    s.carrier_float_y -= 8;
  }
}

// Level 5's flyer picks the player up on the ledges of screens 9 and 18 and lets go on screen 12.
void level5_flyer(SystemsState& s) {
  // Pickup only alive and on a tick with no screen change; the hold value is both the sprite and
  // the hurt timer, and screen 18 also needs full food.
  if (!s.carried && !s.screen_changed && s.death_flag == 0) {
    std::int32_t hold = 0;
    if (s.screen == 9 && s.player_x > 215 && s.player_y < 20) hold = 15;
    if (s.screen == 18 && s.player_x > 140 && s.player_y < 3 && s.food_count >= kFullFood) hold = 39;
    if (hold != 0) {
      s.carried = 1;
      s.player_sprite = hold;
      s.hurt_timer = hold;
    }
  }
  // A carried player is dropped where he is and the carrier takes his place, then flies off by (5,
  // -4) per tick until its y is -30 or less.
  if (s.screen == 12) {
    if (s.carried) {
      s.carrier_x = s.player_x;
      s.carrier_y = s.player_y;
      s.carried = 0;
      s.on_platform = 0;
    } else if (s.carrier_y > -30) {
      s.carrier_x += 5;
      s.carrier_y -= 4;
    }
  }
}

// Below y 180, god mode holds a carried player at 180; otherwise a living player dies at once with
// energy 0, and one already dying keeps falling.
void fall_off(SystemsState& s) {
  if (s.player_y <= kFallOffY) return;
  if (s.god_mode && s.carried) {
    s.player_y = kFallOffY;
  } else if (s.death_flag == 0) {
    s.hurt_timer = 0;
    s.ghost_frames = 1;
    s.death_flag = 1;
    s.energy = 0;
    release_carrier(s);
  }
}

void cave_bounds(SystemsState& s) {
  s.secret_launch = 0;
  if (is_cave_number(s.cave_index)) {
    // Level 3 caves use a fixed right limit; the others use the cave width minus 8.
    const std::int32_t limit = s.level == 3 ? kLevel3CaveRightLimit : cave_width(s.cave_index) - 8;
    s.player_x = std::min(s.player_x, limit);
  }
  bool leave = false;
  // Other levels leave at x < 6. Level 3 leaves only low down (x < 86, y > 150); higher up it
  // holds the player at x 85.
  if (s.level != 3) {
    leave = s.player_x < 6;
  } else if (s.player_x < 86 && s.player_y > 150) {
    leave = true;
  } else if (s.player_x < 85 && s.player_y <= 150) {
    s.player_x = 85;
  }
  if (!leave) return;
  go_to(s, s.cave_return_screen, s.cave_return_x, s.cave_return_y);
  s.cave_flag = 0;
  s.cave_index = -1;
  s.gravity_flag = 0;
  s.player_pose_frames = s.enhanced ? 9 : 2;
}

void secret_area(SystemsState& s) {
  // Launch: y 119 and power = (vel & 0x3FFF) * 4 capped at 127, so vel 20 gives 80 and vel 40
  // gives 127.
  const bool launch = s.player_x < 20 && s.player_y == 139;
  if (launch) {
    s.player_y = 119;
    s.gravity_flag = 1;
    const std::uint32_t power = (static_cast<std::uint32_t>(s.player_y_vel) & 0x3FFFu) * 4u;
    s.player_y_vel = static_cast<std::int32_t>(std::min(power, 127u));
  }
  s.secret_launch = launch ? 1 : 0;
  // Above y 30 in a jump the area is left; secret 0 at full power lands with velocity 34, any
  // other exit quarters it, 80 becoming 20.
  if (s.player_y < 30 && s.gravity_flag != 0) {
    s.secret_exit_x = s.player_x;
    const bool strong = s.secret_index == 0 && (s.player_y_vel & 0xFFFF) >= 127;
    go_to(s, s.secret_return_screen, s.secret_return_x, s.secret_return_y);
    s.secret_flag = 0;
    s.gravity_flag = 0;
    s.facing_left = 0;
    s.player_y_vel = strong ? 34 : (s.player_y_vel >> 2);
    s.secret_index = -1;
  }
}

void level1_rules(SystemsState& s) {
  // Entering a secret returns at once, so no edge rule runs that tick; its screen is 100 plus its
  // index.
  for (const SecretEntrance& e : kLevel1SecretEntrance) {
    if (s.screen == e.screen && s.player_x < e.x_below && s.player_y > e.y_above) {
      s.secret_flag = 1;
      s.secret_index = e.secret_index;
      s.secret_return_screen = e.return_screen;
      s.secret_return_x = e.return_x;
      s.secret_return_y = e.return_y;
      s.player_y = 10;
      s.screen = 100 + e.secret_index;
      s.screen_changed = 1;
      return;
    }
  }
  // Stepping left is allowed even after a screen change this tick.
  if (s.player_x < 6 && !s.carried && s.screen > 0) step_left(s);
  if (s.screen == 9) {
    // The balloons take the player past x 260; only a carried player leaves screen 9.
    if (s.player_x > 260 && !s.carried) {
      s.player_x += 2;
      s.carried = 1;
    } else if (s.player_x > 299 && s.carried) {
      go_to(s, 10, 6, s.player_y);
    }
  } else if (s.screen != 18 && s.player_x > 295) {
    step_right(s);
  }
  // Level complete needs x past 260 on screen 18 with full food, even on a tick that already
  // changed screen.
  if (s.screen == 18 && s.player_x > 260 && s.food_count >= kFullFood) {
    s.screen = 19;
    s.player_x = 6;
    s.level_complete = 1;
  }
}

void level3_rules(SystemsState& s) {
  switch (s.screen) {
    case 18:
      s.player_x = std::max(s.player_x, 20);
      if (!s.screen_changed && s.player_x > 299) {
        s.screen = 19;
        s.screen_changed = 1;
        s.level_complete = 1;
      }
      break;
    case 10:
      s.player_x = std::clamp(s.player_x, 100, 204);
      // Up past y -1 with up held climbs to screen 11 at y 164; screen 11 sends back down only
      // below 164, so the arrival does not bounce back.
      if (!s.screen_changed && s.player_y < -1 && s.input_up) {
        go_to(s, 11, s.player_x, 164);
        return;
      }
      break;
    case 11:
      if (s.player_x < 100 && s.player_y > 34) s.player_x = 100;
      if (s.player_x > 204) s.player_x = 204;
      if (!s.screen_changed) {
        if (s.player_y > 164) {
          go_to(s, 10, s.player_x, -1);
          return;
        }
        if (s.player_y < 135 && s.player_x < 90) {
          go_to(s, 12, 150, 50);
          s.transition_request = 1;
          return;
        }
      }
      break;
    case 12:
      if (!s.screen_changed) s.player_x = std::max(s.player_x, 10);
      break;
    case 9:
      s.player_x = std::min(s.player_x, 270);
      // Standing on the ledge at x 113..123, y 76, with down held snaps the player to 119 and
      // starts the warp freeze.
      if (!s.screen_changed && s.cave_warp_freeze == 0 && s.player_x >= 113 && s.player_x <= 123 &&
          s.player_y == 76 && s.input_down) {
        s.player_x = 119;
        s.cave_warp_freeze = kWarpStart;
      }
      break;
    default:
      break;
  }
  // The edges run after the screen cases and only on a tick with no change; screen 17's descent
  // needs full food, y 68 and cleared monsters.
  if (s.player_x < 6 && !s.carried && s.screen > 0 && !s.screen_changed) {
    step_left(s);
  } else if (s.player_x > 295 && s.screen != 18 && !s.screen_changed) {
    step_right(s);
  } else if (s.screen == 17 && s.food_count >= kFullFood && !s.screen_changed && s.player_y == 68 &&
             s.monsters_cleared) {
    s.screen = 18;  // the trunk descent
    s.screen_changed = 1;
  }
}

void level5_rules(SystemsState& s) {
  // On screens 9 and 18 a carried player drifts (+3, +1) per tick; past x 300 on 18 the level
  // completes.
  if ((s.screen == 9 || s.screen == 18) && s.carried) {
    s.player_x += 3;
    s.player_y += 1;
    if (s.screen == 18 && s.player_x > 300) {
      s.screen = 19;
      s.screen_changed = 1;
      s.level_complete = 1;
    }
  }
  if (s.player_x < 6 && !s.carried && s.screen > 0 && !s.screen_changed) {
    step_left(s);
  } else if (s.player_x > 295 && s.screen != 18 && !s.screen_changed) {
    const bool carried_off_11 = s.screen == 11 && s.carried;
    step_right(s);
    // Carried off screen 11, the player arrives at y 70.
    if (carried_off_11) s.player_y = 70;
  }
}

void level7_rules(SystemsState& s) {
  switch (s.screen) {
    case 18:
      s.player_x = std::min(s.player_x, 306);
      if (!s.screen_changed && s.monsters_cleared && s.cave_warp_freeze == 0 && s.food_count >= kFullFood &&
          s.input_down && s.player_x >= 236 && s.player_x <= 244 && s.player_y == 127) {
        s.cave_warp_freeze = kWarpStart;
        s.player_x = 240;
      }
      break;
    case 7:
    case 13:
      s.player_x = std::max(s.player_x, 15);
      break;
    case 5:
      s.player_x = std::min(s.player_x, 265);
      // Falling below y 160 on screens 5 and 6 moves down a screen, arriving near the top with the
      // same x.
      if (s.player_y > 160) {
        go_to(s, 6, s.player_x, -10);
        return;
      }
      break;
    case 6:
      s.player_x = std::clamp(s.player_x, 30, 265);
      if (s.player_y > 160) {
        go_to(s, 7, s.player_x, 0);
        return;
      }
      break;
    case 9:
      s.player_x = std::min(s.player_x, 265);
      break;
    case 10:
      s.player_x = std::max(s.player_x, 7);
      break;
    default:
      break;
  }
  // Unlike the other levels, a carried player can also step left here.
  if (s.player_x < 6 && s.screen > 0 && !s.screen_changed) {
    step_left(s);
  } else if (s.player_x > 295 && s.screen != 18 && !s.screen_changed) {
    const std::int32_t from = s.screen;
    step_right(s);
    // From screen 8 the player arrives 16 higher; from 12 at a fixed spot.
    if (from == 8) s.player_y -= 16;
    if (from == 12) {
      s.player_x = 48;
      s.player_y = 130;
      if (s.enhanced) s.player_pose_frames = 9;
    }
  }
}

void finish_warp(SystemsState& s) {
  // Acts only when the low two bits are 3 and sequence_hold is set; the shift turns 4*n+3 into n,
  // and only n equal to kWarpCountdown lands the warp.
  if ((s.cave_warp_freeze & 3) != 3 || !s.sequence_hold) return;
  s.sequence_hold = 0;
  s.cave_warp_freeze >>= 2;  // arithmetic: floor division by 4
  if (s.cave_warp_freeze != kWarpCountdown) return;
  // Level 3 always lands on screen 10; level 7 leaves screen 9 for 10 or completes from 18.
  if (s.level == 3) {
    go_to(s, 10, 100, 159);
  } else if (s.screen == 9) {
    go_to(s, 10, 10, 131);
  } else if (s.screen == 18) {
    s.screen = 19;
    s.level_complete = 1;
  }
  s.screen_changed = 1;
}

}  // namespace

void apply_level_rules(SystemsState& s, const RuleSwitches& switches) {
  carrier_step(s);
  if (s.level == 5) level5_flyer(s);
  // Clamped to 0..300 only while alive and before any screen change this tick.
  if (!s.screen_changed && s.death_flag == 0) s.player_x = std::clamp(s.player_x, 0, 300);
  fall_off(s);
  if (s.cave_flag) cave_bounds(s);
  if (s.secret_flag) secret_area(s);
  // Sets exactly what level3_rules' screen 17 descent tests, so the descent can follow this same
  // tick.
  if (s.level == 3 && s.screen == 17 && !s.screen_changed && switches.force_level3_descent) {
    s.food_count = kFullFood;
    s.player_y = 68;
    s.monsters_cleared = 1;
  }
  // Inside a cave nothing more applies, not even the warp finish.
  if (s.cave_flag) return;
  // The per-level edges and exits apply on the surface only: a secret area is left by its launch, and
  // its edges must not step to a neighbouring "screen" numbered from the secret area's own.
  if (!s.secret_launch && !s.secret_flag) {
    switch (s.level) {
      case 1: level1_rules(s); break;
      case 3: level3_rules(s); break;
      case 5: level5_rules(s); break;
      case 7: level7_rules(s); break;
      default: break;
    }
  }
  if (s.level == 3 || s.level == 7) finish_warp(s);
}

bool step_cave_door(SystemsState& s) {
  // Phase 0 is idle; phases 1 and 2 each last one tick; phase 3 holds one tick through
  // sequence_hold and then completes. Example: 14 (cave 3, phase 2) becomes 15, holds, then enters
  // cave 3. start_cave_door begins at phase 2, so phase 1 is skipped from there.
  const std::int32_t phase = s.door_sequence & 3;
  const std::int32_t target = s.door_sequence / 4;
  if (phase == 0) return false;
  if (phase == 1 || phase == 2) {
    s.sprite_dx = 4;
    s.player_sprite = 43 + phase;
    s.door_sequence += 1;
    return true;
  }
  if (!s.sequence_hold) {
    s.sequence_hold = 1;
    s.player_sprite = 46;
    s.sprite_dx = 4;
    return true;
  }
  s.sequence_hold = 0;
  s.door_sequence = 0;
  s.player_sprite = 0;
  s.sprite_dx = 0;
  // The special target leaves screen 9 for screen 10 or completes the level from 18; on any other
  // screen it only ends the sequence.
  if (target == kSpecialExitTarget) {
    if (s.screen == 9) {
      s.transition_request = s.enhanced;
      s.screen = 10;
      s.player_x = 10;
      s.player_y = 131;
    } else if (s.screen == 18) {
      s.screen = 19;
      s.level_complete = 1;
    }
  } else {
    // The door's position becomes the return point; the level 3 arrival at x 86 is just clear of
    // its x < 86 leave test.
    s.cave_return_screen = s.screen;
    s.cave_return_x = s.player_x;
    s.cave_return_y = s.player_y;
    s.screen = 100 + target;
    s.cave_flag = 1;
    s.cave_index = target;
    s.player_x = s.level == 3 ? 86 : 8;
    s.player_y = s.level == 3 ? 159 : 139;
    s.gravity_flag = 0;
    s.facing_left = 0;
    s.climbing = 0;
    s.club_flag = 0;
    s.cave_warp_freeze = 0;
    s.death_flag = 0;
    s.ghost_frames = 0;
  }
  // Set on every completion, the special target on other screens included.
  s.screen_changed = 1;
  return true;
}

}  // namespace vardoke::systems
