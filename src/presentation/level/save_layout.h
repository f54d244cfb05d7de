#pragma once
// The field map of the save file, shared by capture, apply and the reader so that they can never
// disagree on an offset or a field: the header's offsets and the entity's 25 fields are listed here
// and nowhere else. Each walk calls the visitor once per stored field.
#include <cstdint>
#include <cstring>

#include "systems/systems_state.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation::save_layout {

inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kLevelOffset = 8;   // the display level the save was taken on
inline constexpr std::size_t kRngOffset = 12;    // the random generator's state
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

// The offset of a state field in the header (player block or later fields).
template <class Field>
std::size_t header_offset(Field systems::SystemsState::*member) {
  static const systems::SystemsState probe{};
  const void* wanted = &(probe.*member);
  std::size_t found = 0;
  auto match = [&](std::size_t at, const auto& field) {
    if (static_cast<const void*>(&field) == wanted) found = at;
  };
  for_each_player_slot(probe, match);
  for_each_header_field(probe, [&](std::size_t at, Kind, const auto& field) { match(at, field); });
  return found;
}

// How an entity field is stored: as it is, or as 0 or 1.
enum class EntityFieldKind { Value, Flag };

// The entity's 25 stored fields in file order, as (snapshot member, entity member, kind).
template <class Visitor>
void for_each_entity_field(Visitor&& v) {
  using S = EntitySnapshot;
  using E = core::Entity;
  constexpr EntityFieldKind value = EntityFieldKind::Value, flag = EntityFieldKind::Flag;
  v(&S::type, &E::type, value); v(&S::x, &E::x, value); v(&S::y, &E::y, value);
  v(&S::state, &E::state, value); v(&S::frame, &E::frame, value); v(&S::flip, &E::flip, flag);
  v(&S::active, &E::active, flag); v(&S::visible, &E::visible, flag); v(&S::counter, &E::counter, value);
  v(&S::respawns, &E::respawns, value); v(&S::dir, &E::dir, value); v(&S::anim, &E::anim, value);
  v(&S::state_count, &E::state_count, value); v(&S::param_d, &E::param_d, value);
  v(&S::param_c, &E::param_c, value); v(&S::param_e, &E::param_e, value); v(&S::param_f, &E::param_f, value);
  v(&S::param_g, &E::param_g, value); v(&S::fire_dir, &E::fire_dir, value); v(&S::hits, &E::hits, value);
  v(&S::path_index, &E::path_index, value); v(&S::path_step, &E::path_step, value); v(&S::aux, &E::aux, value);
  v(&S::turn_xor, &E::turn_xor, value); v(&S::aux_h, &E::aux_h, value);
}

// The snapshot's 25 fields in file order.
template <class Snapshot, class Visit>
void for_each_snapshot_field(Snapshot& s, Visit&& visit) {
  for_each_entity_field([&](auto member, auto, EntityFieldKind) { visit(s.*member); });
}

}  // namespace vardoke::presentation::save_layout
