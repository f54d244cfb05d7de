#pragma once
// Readers of the rule tables in the game's DOS executable: the tiles of every screen, the object
// lists of screens, caves and secret areas, level 3's two cave tile tables, the cave widths and the
// AdLib instrument settings of three sound effects. All take the executable's bytes and determine
// its variant from them; a table word past the end of the file throws ExeTableError.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "prepare/exe_variant.h"

namespace vardoke::prepare {

struct TilePlacement {
  std::int32_t tile = 0;
  std::int32_t x = 0;  // pixels; a multiple of 16
  std::int32_t y = 0;
  std::int32_t flags = 0;  // low four bits of the stored x word

  friend bool operator==(const TilePlacement&, const TilePlacement&) = default;
};

struct ScreenTiles {
  std::int32_t screen = 0;  // 0-based
  std::vector<TilePlacement> tiles;
};

struct ScreenTileTable {
  std::int32_t level = 0;
  std::vector<ScreenTiles> screens;
};

// Level 1, 3, 5 or 7; other levels throw "no tile table for this level". A table whose words are all
// zero (no tile, no position anywhere) throws kExeBlankTileTable: no level of the game is blank.
ScreenTileTable read_screen_tile_table(const ExeImage& exe, int level);

struct ExeObject {
  std::int32_t type = 0;  // 1 to 39
  std::vector<std::int16_t> params;
};
using ObjectList = std::vector<ExeObject>;

// The object lists of consecutive screens stored from a data offset. A list cut off by the end of the
// file is dropped; type words of 40 or more (other than 255) throw "unknown object type".
std::vector<ObjectList> read_object_lists(const ExeImage& exe, std::int64_t data_offset);

// Level 3's cave tile tables: `first` for odd cave screens, `second` for even ones. Both empty when the
// executable does not hold them completely.
struct Level3TileTables {
  std::vector<TilePlacement> first;
  std::vector<TilePlacement> second;
};
Level3TileTables read_level3_tile_tables(const ExeImage& exe);
// The tile numbers level 3's cave tables store in place of the ones drawn.
std::int32_t remap_level3_cave_tile(std::int32_t stored);

inline constexpr int kCaveCount = 53;
inline constexpr std::int32_t kDefaultCaveWidth = 224;
// Widths in pixels of caves 0 to 52; caves 22 to 25 always have the default width.
std::array<std::int32_t, kCaveCount> read_cave_widths(const ExeImage& exe);

// Three sets of 28 values: 0-12 modulator, 13-25 carrier, 26 and 27 the two waveforms. Set 0 serves
// every effect but "SFX_JUMP_APEX" (set 1) and "SFX_HIT" (set 2).
struct SfxInstruments {
  std::array<std::array<std::int32_t, 28>, 3> sets{};

  friend bool operator==(const SfxInstruments&, const SfxInstruments&) = default;
};
SfxInstruments read_sfx_instruments(const ExeImage& exe);

}  // namespace vardoke::prepare
