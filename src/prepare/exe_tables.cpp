/*
 * Reads the game's rule tables out of the executable through ExeWords at the offsets of
 * exe_layout_tables: the per-screen tile placements of a platform level, object lists ended by
 * special type words, level 3's two fixed-size cave tile tables, the cave widths and the
 * sound-effect instrument words. All tile records go through one 6-byte decoder that splits the
 * flags off the x word. Each reader builds its result in locals and returns it by value, keeping
 * no state between calls.
 */
#include "prepare/exe_tables.h"

#include <algorithm>

#include "prepare/exe_layout_tables.h"
#include "prepare/exe_words.h"

namespace vardoke::prepare {
namespace {

constexpr std::int64_t kTileRecordSize = 6;

// The x word carries flags in its low four bits.
TilePlacement placement_at(const ExeWords& words, std::int64_t at) {
  TilePlacement placement;
  const std::int16_t x_word = words.i16(at);
  // Word 0x0123 gives x 0x0120 and flags 3; a word of -1 gives x -16 and flags 15.
  placement.x = x_word & ~0xF;
  placement.flags = x_word & 0xF;
  placement.y = words.i16(at + 2);
  placement.tile = words.u16(at + 4);
  return placement;
}

}  // namespace

ScreenTileTable read_screen_tile_table(const ExeImage& exe, int level) {
  const TileTableRow* row = nullptr;
  for (const TileTableRow& candidate : tile_table_rows()) {
    // Levels in the table are distinct, so at most one row matches.
    if (candidate.level == level) row = &candidate;
  }
  if (row == nullptr) throw ExeTableError(kExeNoTileTable);

  const ExeWords words(exe);
  // Level 5 gives (20048 - 20010) / 2 = 19 screens.
  const std::int64_t screen_count =
      std::min<std::int64_t>((row->records - row->counts) / 2, kMaxScreensPerLevel);
  ScreenTileTable table;
  table.level = level;
  std::int64_t record = row->records;
  for (std::int64_t i = 0; i < screen_count; ++i) {
    ScreenTiles screen;
    screen.screen = static_cast<std::int32_t>(i);
    // A stored count is one less than the tile count, so a word of 0 means one tile.
    const std::int64_t tiles = static_cast<std::int64_t>(words.u16(row->counts + 2 * i)) + 1;
    // Room for the records the file can still hold, not for what a damaged count claims.
    screen.tiles.reserve(static_cast<std::size_t>(std::min(tiles, words.bytes_from(record) / kTileRecordSize)));
    // record is not reset per screen: the records of all screens follow each other in one run.
    for (std::int64_t t = 0; t < tiles; ++t, record += kTileRecordSize) {
      TilePlacement placement = placement_at(words, record);
      // Stored tile numbers start at 1; a stored 0 becomes -1.
      placement.tile -= 1;
      screen.tiles.push_back(placement);
    }
    table.screens.push_back(std::move(screen));
  }
  const bool blank = std::all_of(table.screens.begin(), table.screens.end(), [](const ScreenTiles& screen) {
    return std::all_of(screen.tiles.begin(), screen.tiles.end(), [](const TilePlacement& p) {
      // An all-zero record reads as tile -1 because of the decrement above.
      return p.tile == -1 && p.x == 0 && p.y == 0 && p.flags == 0;
    });
  });
  if (blank) throw ExeTableError(kExeBlankTileTable);
  return table;
}

std::vector<ObjectList> read_object_lists(const ExeImage& exe, std::int64_t data_offset) {
  const ExeWords words(exe);
  const auto& sizes = object_record_sizes();
  std::vector<ObjectList> screens;
  ObjectList current;
  std::int64_t at = data_offset;
  while (words.holds(at, 2)) {
    const std::uint16_t type = words.u16(at);
    // The end word closes the list in progress even when it is empty, so the words 0 then 255 give
    // two lists, the second empty.
    if (type == kObjectListEnd) {
      screens.push_back(std::move(current));
      return screens;
    }
    if (type == kObjectListNextScreen) {
      screens.push_back(std::move(current));
      current = {};
      at += 2;
      continue;
    }
    // Types 40 to 254 land here; 0 and 255 are handled above.
    if (type >= sizes.size()) throw ExeTableError(kExeUnknownObjectType);
    ExeObject object;
    object.type = type;
    // Type 5, 12 bytes, carries (12 - 2) / 2 = 5 parameters.
    const int params = (sizes[type] - 2) / 2;
    object.params.reserve(static_cast<std::size_t>(params));
    for (int p = 0; p < params; ++p) object.params.push_back(words.i16(at + 2 + 2 * p));
    current.push_back(std::move(object));
    at += sizes[type];
  }
  // The stream ran into the end of the file: the list in progress is incomplete and dropped.
  return screens;
}

std::int32_t remap_level3_cave_tile(std::int32_t stored) {
  switch (stored) {
    case 30: return 31;
    case 29: return 30;
    case 20: return 32;
    case 5: return 29;
    default: return stored;
  }
}

Level3TileTables read_level3_tile_tables(const ExeImage& exe) {
  const ExeWords words(exe);
  Level3TileTables tables;
  // All or nothing: the first table starts at 32362, the second at 32362 + 32 * 6 = 32554, and it
  // ends at 32554 + 192 = 32746.
  if (!words.holds(kLevel3TileTables[0], kLevel3TablesEnd - kLevel3TileTables[0])) return tables;
  std::vector<TilePlacement>* targets[2] = {&tables.first, &tables.second};
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < kLevel3TileRecords; ++i) {
      TilePlacement placement = placement_at(words, kLevel3TileTables[t] + kTileRecordSize * i);
      // Stored 5 becomes 29 and stored 30 becomes 31; unlisted numbers pass through.
      placement.tile = remap_level3_cave_tile(placement.tile);
      targets[t]->push_back(placement);
    }
  }
  return tables;
}

std::array<std::int32_t, kCaveCount> read_cave_widths(const ExeImage& exe) {
  const ExeWords words(exe);
  std::array<std::int32_t, kCaveCount> widths;
  // Filled first so that caves 22 to 25, which no word reaches, keep 224.
  widths.fill(kDefaultCaveWidth);
  // Words 0-21 fill caves 0-21, words 22-48 caves 26-52: caves 22 to 25 have no word of their own.
  for (int w = 0; w < kCaveWidthWordCount; ++w) {
    // Word 22 goes to cave 26 and word 48 to cave 52.
    const int slot = w < 22 ? w : w + 4;
    widths[static_cast<std::size_t>(slot)] = words.u16(kCaveWidthWords + 2 * w);
  }
  return widths;
}

SfxInstruments read_sfx_instruments(const ExeImage& exe) {
  const ExeWords words(exe);
  SfxInstruments instruments;
  for (std::size_t s = 0; s < instruments.sets.size(); ++s) {
    for (std::size_t v = 0; v < instruments.sets[s].size(); ++v) {
      // Value v of a set sits at the set's base plus 2v; each set begins at its own listed offset.
      instruments.sets[s][v] = words.u16(kSfxInstrumentSets[s] + 2 * static_cast<std::int64_t>(v));
    }
  }
  return instruments;
}

}  // namespace vardoke::prepare
