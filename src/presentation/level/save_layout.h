#pragma once
// The field map of the save header, shared by capture and apply so that the two can never disagree on
// an offset. Each walk calls the visitor once per stored field with its offset.
#include <cstdint>
#include <cstring>

#include "systems/systems_state.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation::save_layout {

inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kPlayerBlockOffset = 16;
inline constexpr std::size_t kPlayerBlockSlots = 38;
inline constexpr char kMagic[4] = {'V', 'A', 'S', 'V'};

inline void put_i32(SaveHeader& h, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) h[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}
inline void put_i64(SaveHeader& h, std::size_t at, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) h[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}
inline std::int32_t get_i32(const SaveHeader& h, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(h[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}
inline std::int64_t get_i64(const SaveHeader& h, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(h[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int64_t>(u);
}

// The player block: 38 four-byte slots from `player_x` through `player_sprite` in field order; the two
// byte fields fill the first byte of their slot. The visitor gets (slot offset, field).
template <class State, class Visitor>
void for_each_player_slot(State& s, Visitor&& v) {
  std::size_t at = kPlayerBlockOffset;
  auto next = [&](auto& field) {
    v(at, field);
    at += 4;
  };
  next(s.player_x); next(s.player_y); next(s.prev_x); next(s.prev_y);
  next(s.prev_sprite_dx); next(s.prev_sprite_dy); next(s.player_y_vel); next(s.gravity_flag);
  next(s.facing_left); next(s.walk_frame); next(s.sprite_dx); next(s.sprite_dy);
  next(s.club_flag); next(s.attack_held); next(s.axe_flag); next(s.climbing);
  next(s.climb_top); next(s.climb_bottom); next(s.cave_warp_freeze); next(s.transition_request);
  next(s.freeze_blink); next(s.hurt_timer); next(s.hurt_blink); next(s.energy);
  next(s.on_platform); next(s.death_flag); next(s.ghost_frames); next(s.death_x);
  next(s.death_y); next(s.lives); next(s.respawn_x); next(s.respawn_y);
  next(s.respawn_screen); next(s.respawn_cave); next(s.respawn_secret); next(s.respawn_carried);
  next(s.saved_jump_power); next(s.player_sprite);
}

// How a header field is stored after the player block.
enum class Kind { I32, Flag, I64 };

// The fields from offset 168 on, each as (offset, kind, field).
template <class State, class Visitor>
void for_each_header_field(State& s, Visitor&& v) {
  v(168, Kind::I32, s.screen);
  v(172, Kind::I32, s.reserved_row);
  v(176, Kind::I32, s.frame_counter);
  v(180, Kind::I32, s.timer);
  v(184, Kind::I32, s.timer_bonus_flash);
  v(188, Kind::I32, s.cave_flag);
  v(192, Kind::I32, s.cave_index);
  v(196, Kind::I32, s.cave_return_screen);
  v(200, Kind::I32, s.cave_return_x);
  v(204, Kind::I32, s.cave_return_y);
  v(208, Kind::I32, s.secret_flag);
  v(212, Kind::I32, s.secret_index);
  v(216, Kind::I32, s.secret_return_screen);
  v(220, Kind::I32, s.secret_return_x);
  v(224, Kind::I32, s.secret_return_y);
  v(228, Kind::I32, s.door_sequence);
  v(232, Kind::Flag, s.carried);
  v(236, Kind::I32, s.carrier_x);
  v(240, Kind::I32, s.carrier_y);
  v(244, Kind::I32, s.has_axe);
  v(248, Kind::I64, s.score);
  v(256, Kind::I64, s.next_life_score);
  v(264, Kind::I32, s.food_count);
  v(268, Kind::I32, s.bomb_active);
  v(272, Kind::I32, s.entity_clock);
  v(276, Kind::I32, s.projectile_dir);
  v(280, Kind::I32, s.projectile_x);
  v(284, Kind::I32, s.projectile_y);
  v(288, Kind::I32, s.hazard_dir);
  v(292, Kind::I32, s.hazard_x);
  v(296, Kind::I32, s.hazard_y);
  v(300, Kind::Flag, s.carrier_floating);
  v(304, Kind::I32, s.carrier_float_x);
  v(308, Kind::I32, s.carrier_float_y);
  v(312, Kind::I32, s.intro_countdown);
  v(316, Kind::Flag, s.monsters_cleared);
  v(320, Kind::Flag, s.level_complete);
  v(324, Kind::I32, s.level);
}

}  // namespace vardoke::presentation::save_layout
