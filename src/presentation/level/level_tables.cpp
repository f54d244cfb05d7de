/*
 * Maps display levels to internal levels through a fixed seven-entry table, tells boss arenas from
 * platform levels, and finds the rows of the four platform levels by internal number. The food
 * check puts a row lookup together with the running state's level, screen and food count.
 */
#include "presentation/level/level_table.h"

#include <array>

#include "systems/systems_state.h"

namespace vardoke::presentation {
namespace {

// Indexed by display level minus one: display 3 stands for internal 5 and display 5 for internal
// 3, while 1, 2, 4, 6 and 7 map to themselves.
constexpr std::array<std::int32_t, kLastDisplayLevel> kInternalLevels = {1, 2, 5, 4, 3, 6, 7};

constexpr std::array<LevelRow, 4> kLevelRows = {{
    {1, "FOND1.PC1", true, "ELEML1.MAT", "", "L1SPR.MAT", "GROT1.MAT", "LEVEL1.DUR", 13250, 100, 66, 18},
    {3, "", false, "ELEML3.MAT", "ELEML3B.MAT", "L3SPR.MAT", "GROT3.MAT", "LEVEL3.DUR", 18414, 115, 110, 17},
    {5, "FOND5.PC1", true, "ELEML5.MAT", "GROT5.MAT", "L5SPR.MAT", "GROT5.MAT", "LEVEL5.DUR", 22592, 140, 65, 18},
    {7, "FOND7.PC1", false, "ELEML7.MAT", "", "L7SPR.MAT", "", "LEVEL7.DUR", 29948, 95, 10, 18},
}};

}  // namespace

std::int32_t internal_level_for(std::int32_t display_level) {
  if (display_level < 1 || display_level > kLastDisplayLevel) return 0;
  return kInternalLevels[static_cast<std::size_t>(display_level - 1)];
}

bool is_boss_level(std::int32_t internal_level) {
  return internal_level == 2 || internal_level == 4 || internal_level == 6;
}

std::int32_t platform_internal_level(std::int32_t display_level) {
  const std::int32_t internal = internal_level_for(display_level);
  // Display 2 gives internal 2, a boss arena, so 0; display 3 gives 5.
  return is_boss_level(internal) ? 0 : internal;
}

std::optional<LevelRow> find_level_row(int level) {
  for (const LevelRow& row : kLevelRows) {
    // A linear search is enough over four rows; internal levels 2, 4, 6 and any other number find
    // none.
    if (row.level == level) return row;
  }
  return std::nullopt;
}

bool food_short_at_exit(const systems::SystemsState& state) {
  const std::optional<LevelRow> row = find_level_row(state.level);
  // A level with no row, such as a boss arena or 0, is never short; otherwise only the exit screen
  // with fewer than kFullFood counts.
  return row && state.screen == row->exit_screen && state.food_count < systems::kFullFood;
}

}  // namespace vardoke::presentation
