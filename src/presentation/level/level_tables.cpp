#include "presentation/level/level_table.h"

#include <array>

namespace vardoke::presentation {
namespace {

constexpr std::array<LevelRow, 4> kLevelRows = {{
    {1, "FOND1.PC1", true, "ELEML1.MAT", "", "L1SPR.MAT", "GROT1.MAT", "LEVEL1.DUR", 13250, 100, 66},
    {3, "", false, "ELEML3.MAT", "ELEML3B.MAT", "L3SPR.MAT", "GROT3.MAT", "LEVEL3.DUR", 18414, 115, 110},
    {5, "FOND5.PC1", true, "ELEML5.MAT", "GROT5.MAT", "L5SPR.MAT", "GROT5.MAT", "LEVEL5.DUR", 22592, 140, 65},
    {7, "FOND7.PC1", false, "ELEML7.MAT", "", "L7SPR.MAT", "", "LEVEL7.DUR", 29948, 95, 10},
}};

}  // namespace

std::optional<LevelRow> find_level_row(int level) {
  for (const LevelRow& row : kLevelRows) {
    if (row.level == level) return row;
  }
  return std::nullopt;
}

}  // namespace vardoke::presentation
