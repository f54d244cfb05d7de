/*
 * Turns a running level into a save record and back. The record is a fixed header of state fields
 * placed by save_layout, plus entity snapshots of the live list and of every stored screen list.
 * Writing and reading walk the same save_layout field visitors, so each field's offset and width
 * come from one place. Applying a save parks the live entities under their screen key, patches the
 * stored lists, then enters the saved screen again and patches the list that entry made live, so
 * the order of these steps matters.
 */
#include <algorithm>
#include <type_traits>

#include "core/game_rng.h"
#include "presentation/level/save_layout.h"
#include "presentation/level/save_state.h"
#include "presentation/level/screen_entry.h"

namespace vardoke::presentation {
namespace {

using save_layout::Kind;

// Writes the state's fields into the header.
void write_state_fields(SaveHeader& h, const systems::SystemsState& s) {
  save_layout::for_each_player_slot(s, [&h](std::size_t at, const auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::uint8_t>) {
      h[at] = field;  // the other three bytes of the slot stay zero
    } else {
      save_layout::put_i32(h, at, field);
    }
  });
  save_layout::for_each_header_field(s, [&h](std::size_t at, Kind kind, const auto& field) {
    switch (kind) {
      case Kind::I32: save_layout::put_i32(h, at, static_cast<std::int32_t>(field)); break;
      // Flags are stored as 0 or 1, whatever non-zero value the state holds.
      case Kind::Flag: save_layout::put_i32(h, at, field != 0 ? 1 : 0); break;
      case Kind::I64: save_layout::put_i64(h, at, static_cast<std::int64_t>(field)); break;
    }
  });
}

// Reads the header's fields into the state; flags become 1 when non-zero, the two i64 scores are
// narrowed (the reader has checked that they fit).
void read_state_fields(const SaveHeader& h, systems::SystemsState& s) {
  save_layout::for_each_player_slot(s, [&h](std::size_t at, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::uint8_t>) {
      field = h[at];
    } else {
      field = save_layout::get_i32(h, at);
    }
  });
  save_layout::for_each_header_field(s, [&h](std::size_t at, Kind kind, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    switch (kind) {
      case Kind::I32: field = static_cast<Field>(save_layout::get_i32(h, at)); break;
      case Kind::Flag: field = save_layout::get_i32(h, at) != 0 ? 1 : 0; break;
      case Kind::I64: field = static_cast<Field>(save_layout::get_i64(h, at)); break;
    }
  });
}

std::vector<EntitySnapshot> snapshot_list(const std::vector<core::Entity>& entities) {
  std::vector<EntitySnapshot> out;
  out.reserve(entities.size());
  for (const core::Entity& e : entities) out.push_back(snapshot_entity(e));
  return out;
}

// Entity i takes snapshot i when their types agree; extra snapshots or entities are left alone.
void apply_snapshot_list(const std::vector<EntitySnapshot>& snapshots, std::vector<core::Entity>& entities) {
  const std::size_t n = std::min(snapshots.size(), entities.size());
  for (std::size_t i = 0; i < n; ++i) {
    // An entity whose type differs from its snapshot is left as it is.
    if (static_cast<std::int32_t>(entities[i].type) == snapshots[i].type) apply_entity_snapshot(snapshots[i], entities[i]);
  }
}

}  // namespace

std::int32_t save_display_level(const SaveState& save) {
  // The display level has its own offset, apart from the internal level field that
  // save_internal_level reads.
  return save_layout::get_i32(save.header, save_layout::kLevelOffset);
}

std::int32_t save_internal_level(const SaveState& save) {
  return save_layout::get_i32(save.header, save_layout::header_offset(&systems::SystemsState::level));
}

CarriedValues save_carried_values(const SaveState& save) {
  systems::SystemsState s;
  // Decodes the whole header into a default state only to pick out the lives and the score.
  read_state_fields(save.header, s);
  return {s.lives, s.score};
}

void default_save_header(SaveHeader& header) {
  // Zeroing first leaves every byte that no field covers at zero.
  header.fill(0);
  write_state_fields(header, systems::SystemsState{});
  // The magic, the version and level 1 are written after the default state fields.
  std::copy(std::begin(save_layout::kMagic), std::end(save_layout::kMagic), header.begin());
  save_layout::put_i32(header, save_layout::kVersionOffset, kSaveVersion);
  save_layout::put_i32(header, save_layout::kLevelOffset, 1);
}

EntitySnapshot snapshot_entity(const core::Entity& e) {
  EntitySnapshot s;
  // The visitor passes two member pointers: the first names the snapshot's field, the second the
  // entity's field.
  save_layout::for_each_entity_field([&](auto to, auto from, save_layout::EntityFieldKind kind) {
    const auto value = static_cast<std::int32_t>(e.*from);
    // Every value is widened to 32 bits; flags are brought to 0 or 1.
    s.*to = kind == save_layout::EntityFieldKind::Flag ? (value != 0 ? 1 : 0) : value;
  });
  return s;
}

void apply_entity_snapshot(const EntitySnapshot& s, core::Entity& e) {
  save_layout::for_each_entity_field([&](auto from, auto to, save_layout::EntityFieldKind kind) {
    using Field = std::remove_cvref_t<decltype(e.*to)>;
    const std::int32_t value = s.*from;
    // The visitor order is the same as in snapshot_entity; the value is narrowed back to the
    // entity field's own type.
    e.*to = static_cast<Field>(kind == save_layout::EntityFieldKind::Flag ? (value != 0 ? 1 : 0) : value);
  });
}

SaveState capture_save_state(const Loaded& level, std::int32_t save_level) {
  SaveState save;
  default_save_header(save.header);
  // The caller's level replaces the default level 1, then the state fields overwrite the default
  // state values.
  save_layout::put_i32(save.header, save_layout::kLevelOffset, save_level);
  write_state_fields(save.header, level.state);
  // The RNG state is stored as signed 32 bits, and apply_save_state reads it back as unsigned, so
  // the bits come back unchanged.
  save_layout::put_i32(save.header, save_layout::kRngOffset, static_cast<std::int32_t>(core::game_rng_state()));
  save.entities = snapshot_list(level.state.entities);
  save.screens.reserve(level.screen_entities.size());
  // Map iteration stores the screens in ascending key order.
  for (const auto& [key, entities] : level.screen_entities) save.screens.push_back({key, snapshot_list(entities)});
  save.current_key = level.current_key;
  return save;
}

void apply_save_state(const SaveState& save, Loaded& level) {
  systems::SystemsState& s = level.state;
  read_state_fields(save.header, s);
  // The RNG is restored before enter_screen runs.
  core::set_game_rng_state(static_cast<std::uint32_t>(save_layout::get_i32(save.header, save_layout::kRngOffset)));

  // The live list is parked under its key, so that the loop below patches it like any stored list.
  if (level.current_key >= 0) {
    level.screen_entities[level.current_key] = std::move(s.entities);
    // The moved-from vector is cleared so that it is known to be empty.
    s.entities.clear();
    level.current_key = -1;
  }
  for (const ScreenSnapshot& screen : save.screens) {
    const auto it = level.screen_entities.find(screen.key);
    // Saved screens that have no list in this level are skipped; lists that have no saved screen
    // stay untouched.
    if (it != level.screen_entities.end()) apply_snapshot_list(screen.entities, it->second);
  }
  // Holds whether or not the block above ran.
  level.current_key = -1;
  enter_screen(level, s.screen);
  // save.current_key is not read here: the live list comes from entering the header's screen and
  // is then patched with the saved live snapshots.
  apply_snapshot_list(save.entities, s.entities);
}

}  // namespace vardoke::presentation
