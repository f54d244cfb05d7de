/*
 * Declares the shapes of the data read from the executable. These are tile placements grouped by
 * screen and level, level 3's two tile tables, object records of a type with 16-bit parameters,
 * and 21-value monster records in two maps keyed by number. It also holds a zero-initialised
 * 63-entry cave width array, two object-list offsets, and the functions that build these tables
 * from the executable's bytes.
 */
#pragma once
// TEMPORARY stand-in for the executable-table types until they land; replaced at merge.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vardoke::prepare {

struct TilePlacement {
  std::int32_t tile = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t flags = 0;
};
struct ScreenTiles {
  std::int32_t screen = 0;
  std::vector<TilePlacement> tiles;
};
struct ScreenTileTable {
  std::int32_t level = 0;
  std::vector<ScreenTiles> screens;
};
struct Level3TileTables {
  std::vector<TilePlacement> first;
  std::vector<TilePlacement> second;
};
struct ExeObject {
  std::int32_t type = 0;
  std::vector<std::int16_t> params;
};
using ObjectList = std::vector<ExeObject>;
struct MonsterRecord {
  std::array<std::int32_t, 21> value{};
};
struct MonsterTables {
  std::map<int, MonsterRecord> records;
  std::map<int, MonsterRecord> second_records;
};
// hit_tests also reads secret food scores from this array, at kSecretFoodScoreSlot + kind for
// kinds 0..9.
inline std::array<std::int32_t, 63> cave_widths{};
inline constexpr std::int64_t kCaveObjectLists = 10722;
inline constexpr std::int64_t kSecretObjectLists = 10576;

}  // namespace vardoke::prepare

namespace vardoke::prepare {
ScreenTileTable read_screen_tile_table(const std::vector<std::uint8_t>& exe, int level);
std::vector<ObjectList> read_object_lists(const std::vector<std::uint8_t>& exe, std::int64_t data_offset);
MonsterTables build_monster_tables(const std::vector<std::uint8_t>& exe);
Level3TileTables read_level3_tile_tables(const std::vector<std::uint8_t>& exe);
void install_exe_tables(const std::vector<std::uint8_t>& exe);
}  // namespace vardoke::prepare
