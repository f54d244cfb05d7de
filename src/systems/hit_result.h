#pragma once
// What the hit tests see of the player, and what they report back for one tick.
#include <cstdint>
#include <vector>

#include "systems/systems_state.h"

namespace vardoke::systems {

struct PlayerProbe {
  std::int32_t x = 0, y = 0;
  std::int32_t width = 32, height = 30;
  std::uint8_t attacking = 0;  // club_flag > 0
  std::int32_t club = 0;  // club_flag: the attack pass acts at 1
  std::uint8_t facing_left = 0;
  std::uint8_t up = 0;
  std::uint8_t down = 0;
  std::uint8_t climbing = 0;
  std::int32_t cave_limit = -1;  // inside a known cave its width - 8, else -1
  std::int32_t axe = 0;
  std::int32_t level = 1;
  std::int32_t jump_phase = 0;  // gravity_flag
};

struct HitPopup {
  std::int32_t x = 0, y = 0;
  std::int32_t value = 0;
};

// Reset values are the defaults; a fresh record is made each tick.
struct HitResult {
  std::int32_t damage = 0;
  std::int32_t food = 0;
  std::int32_t score = 0;
  std::vector<HitPopup> popups;
  std::uint8_t hit_sound = 0;
  std::int32_t climb_x = 0, climb_bottom = 0, climb_top = 0;
  std::uint8_t climb_start = 0, climb_leave_top = 0, climb_leave_bottom = 0;
  std::int32_t climb_leave_y = 0;
  std::int32_t door_cave = -1;
  std::int32_t exit_screen = -1;
  std::int32_t exit_x = 0, exit_y = 0;
  std::int32_t platform_y = -1;
  std::int32_t power_up = -1;
  std::uint8_t bounce = 0;
  std::int32_t bounce_dx = 0, bounce_dy = 0, bounce_power = 0;
};

inline void add_popup(HitResult& result, std::int32_t x, std::int32_t y, std::int32_t value) {
  result.popups.push_back({x, y, value});
}

// The probe of the player as the state holds it.
PlayerProbe make_player_probe(const SystemsState& state);

}  // namespace vardoke::systems
