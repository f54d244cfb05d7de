#pragma once
// What a new entity of each placed type takes from its object record. Most types are one row: words of
// the record copied into fields, and fixed numbers. The few whose start draws from the game's random
// generator or computes a value add a function of their own, run after the row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/entity.h"

namespace vardoke::systems {

// Word i of a record; a word the record does not carry reads as 0.
struct SpawnWords {
  const std::vector<std::int16_t>& params;
  std::int32_t operator()(std::size_t i) const { return i < params.size() ? params[i] : 0; }
};

// field = word `word` of the record; an empty slot (no field) copies nothing.
struct SpawnWord {
  std::int32_t core::Entity::*field = nullptr;
  std::uint8_t word = 0;
};

// Everything a row leaves unnamed keeps the value a new entity has. The order of the steps is: the
// words, the fixed numbers, then `rest`.
struct SpawnRow {
  core::EntityType type{};
  std::array<SpawnWord, 6> words{};
  std::optional<std::int32_t> frame = std::nullopt;
  bool frame_is_base = false;  // base_frame = frame as well
  std::int32_t box_w = 0, box_h = 0;  // 0 x 0: the new entity's empty box
  std::optional<std::int32_t> hits = std::nullopt;
  std::optional<std::int32_t> state = std::nullopt;
  bool hidden = false;  // visible = 0
  void (*rest)(core::Entity& e, const SpawnWords& w, std::int32_t cave_index) = nullptr;
};

// The row of a type; null for the monsters, the two-entity balloons, type 17 and unknown numbers.
const SpawnRow* find_spawn_row(core::EntityType type);

}  // namespace vardoke::systems
