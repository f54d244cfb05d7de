#pragma once
// Writes the game's DOS executable around a data segment built from a model of every rule table:
// an MZ header (or none), zero filler, and each table at base + 121232 + its data offset. The writer
// keeps its own copy of the table offsets and record layouts (it shares nothing with the readers)
// and refuses a model whose tables would overlap or do not fit their records.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vardoke::testkit {

// One tile of a screen as a reader reports it: `tile` is the stored word minus one (surface
// screens) or the stored word itself (level 3's cave tables); `x` a multiple of 16; `flags` 0..15.
struct ExeTile {
  std::int32_t tile = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t flags = 0;
};

// One object record: a type 1..39 and exactly as many parameter words as its record size holds.
struct ExeObjectModel {
  std::int32_t type = 0;
  std::vector<std::int16_t> params;
};
using ExeScreenObjects = std::vector<ExeObjectModel>;

struct ExeLevelModel {
  int level = 0;                                  // 1, 3, 5 or 7
  std::vector<std::vector<ExeTile>> screens;      // 19 screens of at least one tile
  std::vector<ExeScreenObjects> objects;          // one list per screen
};

struct ExeModel {
  std::vector<ExeLevelModel> levels;              // any of levels 1, 3, 5, 7
  std::vector<ExeScreenObjects> caves;            // shared cave lists (cave j = list j)
  std::vector<ExeScreenObjects> secret_areas;     // shared secret-area lists
  std::map<int, std::array<std::int32_t, 21>> monsters;         // values as read, by object type
  std::map<int, std::array<std::int32_t, 21>> second_monsters;  // type 26 only
  std::array<std::vector<ExeTile>, 2> level3_caves;  // 32 tiles each; `tile` before remapping
  std::array<std::int32_t, 53> cave_widths{};     // slots 22-25 have no word and are not written
  std::array<std::int32_t, 10> secret_food_scores{};
  std::array<std::array<std::int32_t, 28>, 3> sfx_instruments{};
};

struct ExeWriteOptions {
  bool mz_header = true;
  std::uint16_t header_paragraphs = 32;  // base = 16 × this; without a header the base is 8192
  std::uint32_t trailing_bytes = 64;     // zero bytes after the last table
};

// Data-segment offsets of the shared lists and of each level's object lists.
inline constexpr std::int64_t kExeCaveLists = 10722;
inline constexpr std::int64_t kExeSecretLists = 10576;
std::int64_t exe_level_objects_offset(int level);

// Throws std::logic_error for a model that does not fit (overlap, wrong parameter count, ...).
std::vector<std::uint8_t> write_exe(const ExeModel& model, const ExeWriteOptions& options = {});
// Base of the written file.
std::int64_t written_exe_base(const ExeWriteOptions& options);

}  // namespace vardoke::testkit
