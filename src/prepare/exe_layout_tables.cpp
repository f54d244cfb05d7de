/*
 * Holds the executable's data offsets as function-local static tables: tile count and record
 * positions per platform level, object record sizes by type, and monster record offsets by object
 * type.
 */
#include "prepare/exe_layout_tables.h"

namespace vardoke::prepare {

const std::array<TileTableRow, 4>& tile_table_rows() {
  static const std::array<TileTableRow, 4> rows = {{
      {1, 8310, 8350},
      {3, 14762, 14802},
      {5, 20010, 20048},
      {7, 24118, 24158},
  }};
  return rows;
}

const std::array<std::uint8_t, 40>& object_record_sizes() {
  // Sizes include the 2-byte type word, so type 0 carries no parameters and type 10 carries (26 -
  // 2) / 2 = 12.
  static const std::array<std::uint8_t, 40> sizes = {
      2,  8,  6,  8,  8,  12, 10, 10, 14, 10,  // 0-9
      26, 26, 26, 26, 14, 18, 16, 8,  8,  8,   // 10-19
      10, 8,  8,  12, 10, 8,  26, 26, 8,  8,   // 20-29
      12, 12, 14, 26, 26, 18, 14, 6,  26, 26,  // 30-39
  };
  return sizes;
}

const std::array<MonsterTableRow, 10>& monster_table_rows() {
  // Only type 26 has a second record.
  static const std::array<MonsterTableRow, 10> rows = {{
      {10, 10384, std::nullopt},
      {11, 10432, std::nullopt},
      {12, 10480, std::nullopt},
      {13, 10528, std::nullopt},
      {26, 18270, 18318},
      {27, 18366, std::nullopt},
      {33, 22496, std::nullopt},
      {34, 22544, std::nullopt},
      {38, 29852, std::nullopt},
      {39, 29900, std::nullopt},
  }};
  return rows;
}

}  // namespace vardoke::prepare
