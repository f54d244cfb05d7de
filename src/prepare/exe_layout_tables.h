#pragma once
// Data-segment offsets and record sizes of the tables in the game's DOS executable.
#include <array>
#include <cstdint>
#include <optional>

namespace vardoke::prepare {

// One platform level's tile table: count words, then 6-byte tile records.
struct TileTableRow {
  int level = 0;  // internal level 1, 3, 5 or 7
  std::int64_t counts = 0;
  std::int64_t records = 0;
};
const std::array<TileTableRow, 4>& tile_table_rows();
inline constexpr int kMaxScreensPerLevel = 19;

// Bytes of an object record (type word included) for types 0 to 39.
const std::array<std::uint8_t, 40>& object_record_sizes();
inline constexpr std::uint16_t kObjectListNextScreen = 0;
inline constexpr std::uint16_t kObjectListEnd = 255;
inline constexpr std::int64_t kCaveObjectLists = 10722;
inline constexpr std::int64_t kSecretObjectLists = 10576;

struct MonsterTableRow {
  int type = 0;
  std::int64_t record = 0;
  std::optional<std::int64_t> second_record;
};
const std::array<MonsterTableRow, 10>& monster_table_rows();
inline constexpr std::int64_t kMonsterRecordSize = 48;

inline constexpr std::int64_t kLevel3TileTables[2] = {32362, 32554};
inline constexpr int kLevel3TileRecords = 32;
inline constexpr std::int64_t kLevel3TablesEnd = 32746;

inline constexpr std::int64_t kCaveWidthWords = 31976;
inline constexpr int kCaveWidthWordCount = 49;
inline constexpr std::int64_t kSecretFoodScores = 32916;
inline constexpr int kSecretFoodScoreCount = 10;

inline constexpr std::int64_t kSfxInstrumentSets[3] = {32972, 33034, 33096};

}  // namespace vardoke::prepare
