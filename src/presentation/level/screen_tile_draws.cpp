/*
 * Builds the draw list of one platform screen: level-specific extras first (only levels 3 and 7
 * have any), then the screen's own placements from the tile table, with level 3's tiles remapped.
 * build_screen_tile_draws drives every other function here. own_placements picks the placement
 * list, and the add_*_extras helpers fill the front. close_level7_band appends a band filler after
 * the placements. Finally the whole list goes through surface alignment and column extension. The
 * returned count says how many draws stand before the placements; neither late step reorders the
 * list, since one only shifts y values and the other appends at the end.
 */
#include "presentation/level/screen_tile_draws.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "presentation/level/tile_columns.h"

namespace vardoke::presentation {
namespace {

// The five x positions, 64 apart, at which level 7 repeats a tile across the screen.
constexpr std::int32_t kLevel7Columns[] = {0, 64, 128, 192, 256};
// Placements with this y belong to level 7's band; close_level7_band and the leftward fill only
// look at this row.
constexpr std::int32_t kBandRow = 9;
// The draws a screen adds besides its placements, unless a band of tile 7 lies far to the right.
constexpr std::size_t kReservedExtras = 48;

// The placements a screen draws: level 1 screen 11 borrows screen 10's; none outside the table.
const std::vector<prepare::TilePlacement>* own_placements(const ScreenTileSource& source, std::int32_t screen) {
  // Without a table there are no placements, so the screen gets its extras alone.
  if (!source.table) return nullptr;
  std::int32_t s = screen;
  // The swap comes before the bounds check, so screen 11 of level 1 resolves whenever screen 10
  // exists.
  if (source.level == 1 && s == 11) s = 10;
  if (s < 0 || static_cast<std::size_t>(s) >= source.table->screens.size()) return nullptr;
  return &source.table->screens[static_cast<std::size_t>(s)].tiles;
}

bool valid_tile(const ScreenTileSource& source, std::int64_t tile) {
  // Taken as int64 so that extra_tile_base + 1 cannot overflow before the check.
  return source.tiles && tile >= 0 && static_cast<std::uint64_t>(tile) < source.tiles->size();
}

void add_level3_extras(const ScreenTileSource& source, std::int32_t screen, std::vector<TileDraw>& out) {
  if (screen == 10 || screen == 11) {
    const std::int32_t base = source.extra_tile_base;
    // Only base + 1 is checked; when it is missing, none of the five draws is made.
    if (!valid_tile(source, static_cast<std::int64_t>(base) + 1)) return;
    // Four copies of the base tile in one column at x 98, 39 pixels apart from y 167 up to y 50,
    // then the next tile caps it at y 23.
    for (std::int32_t y : {167, 128, 89, 50}) out.push_back({base, 98, y});
    out.push_back({base + 1, 98, 23});
    return;
  }
  // Every other level-3 screen gets tile 31 at x 0 and x 160 on row 9.
  out.push_back({31, 0, 9});
  out.push_back({31, 160, 9});
}

void add_level7_extras(const ScreenTileSource& source, std::int32_t screen,
                       const std::vector<prepare::TilePlacement>* own, std::vector<TileDraw>& out) {
  // Screens 10 to 12 get only these ten draws: tile 29 at y 79 and tile 31 at y 40 in each of the
  // five columns.
  if (screen >= 10 && screen <= 12) {
    for (std::int32_t x : kLevel7Columns) {
      out.push_back({29, x, 79});
      out.push_back({31, x, 40});
    }
    return;
  }
  // With the top band shown, one more row of tile 19 sits above the screen at y -54.
  if (source.mirror_top_band) {
    for (std::int32_t x : kLevel7Columns) out.push_back({19, x, -54});
  }
  // Three rows 63 apart, 15 draws in all.
  for (std::int32_t y : {9, 72, 135}) {
    for (std::int32_t x : kLevel7Columns) out.push_back({19, x, y});
  }
  if (!source.mirror_top_band || !own) return;
  const auto band_sevens = std::count_if(own->begin(), own->end(), [](const prepare::TilePlacement& p) {
    return p.tile == 7 && p.y == kBandRow;
  });
  // A row 9 band needs at least three tile-7 pieces; otherwise nothing more is added.
  if (band_sevens < 3) return;
  // Tile 4 every 48 pixels from x 0 to 288: seven draws at y -21, above the screen.
  for (std::int32_t x = 0; x < 320; x += 48) out.push_back({4, x, -21});
  std::optional<std::int32_t> leftmost;
  for (const prepare::TilePlacement& p : *own) {
    if (p.y == kBandRow && (p.tile == 6 || p.tile == 7)) leftmost = leftmost ? std::min(*leftmost, p.x) : p.x;
  }
  // A band that already begins at x 0 or further left needs no fill.
  if (!leftmost || *leftmost <= 0) return;
  // Pieces of tile 7 leftwards to the edge; the last one is pulled to x 0.
  for (std::int64_t x = static_cast<std::int64_t>(*leftmost) - 48;; x -= 48) {
    // Example: leftmost 100 gives pieces at 52 and 4, then -44 is pulled to 0, so three draws: 52,
    // 4 and 0.
    if (x <= 0) {
      out.push_back({7, 0, kBandRow});
      break;
    }
    out.push_back({7, static_cast<std::int32_t>(x), kBandRow});
  }
}

// Closes the gap between the band's last tile-7 piece and the first tile 3 or 4 after it.
void close_level7_band(const std::vector<prepare::TilePlacement>& own, std::vector<TileDraw>& out) {
  // A far-left start, so the first tile 6 or 7 always raises it.
  std::int64_t right = -268435456;
  std::optional<std::int64_t> first_end;
  int sevens = 0;
  for (const prepare::TilePlacement& p : own) {
    if (p.y != kBandRow) continue;
    if (p.tile == 7) {
      // A tile-7 piece reaches 48 pixels to the right of its x, and a tile 6 reaches 16.
      right = std::max<std::int64_t>(right, static_cast<std::int64_t>(p.x) + 48);
      ++sevens;
    } else if (p.tile == 6) {
      right = std::max<std::int64_t>(right, static_cast<std::int64_t>(p.x) + 16);
    } else if (p.tile == 3 || p.tile == 4) {
      first_end = first_end ? std::min<std::int64_t>(*first_end, p.x) : p.x;
    }
  }
  // A filler is needed only when the band ends left of the first end tile's x + 16. Example:
  // pieces end at 144 and the first tile 4 is at 200; 144 < 216, so tile 7 goes at 144.
  if (sevens < 3 || !first_end || right >= *first_end + 16) return;
  const auto f = static_cast<std::int32_t>(right);
  out.push_back({7, f, kBandRow});
  // Tiles 4 at or right of the filler are pushed again after it, so in the list they come later
  // than the filler piece.
  for (const prepare::TilePlacement& p : own) {
    if (p.y == kBandRow && p.tile == 4 && p.x >= f) out.push_back({4, p.x, p.y});
  }
}

}  // namespace

// The same mapping as the trunk descent's remap, except that 28 is left as it is here; callers
// skip 28 on level 3.
std::int32_t map_level3_tile(std::int32_t tile) {
  switch (tile) {
    case 4: return 28;
    case 19: return 31;
    case 29: return 30;
    default: return tile;
  }
}

std::int32_t build_screen_tile_draws(const ScreenTileSource& source, std::int32_t screen, std::vector<TileDraw>& out) {
  // The buffer is cleared but keeps its capacity, so reusing one vector across screens avoids
  // reallocation.
  out.clear();
  const std::vector<prepare::TilePlacement>* own = own_placements(source, screen);
  // Room for the placements and the extras of a level's screens at once: one allocation at most,
  // instead of a doubling for every few draws while a fresh screen view fills up.
  out.reserve((own ? own->size() : 0) + kReservedExtras);
  if (source.level == 3) add_level3_extras(source, screen, out);
  if (source.level == 7) add_level7_extras(source, screen, own, out);
  // Counted before the placements go in, so it covers exactly the extras.
  const auto extras = static_cast<std::int32_t>(out.size());

  if (own) {
    for (const prepare::TilePlacement& p : *own) {
      // Negative tiles are placements with nothing to draw.
      if (p.tile < 0) continue;
      std::int32_t tile = p.tile;
      if (source.level == 3) {
        if (tile == 28) continue;  // drawn by no screen of level 3
        tile = map_level3_tile(tile);
      }
      out.push_back({tile, p.x, p.y});
    }
    // Runs after the placements, so the filler and the repeated tiles 4 come after them in the
    // list.
    if (source.level == 7 && source.mirror_top_band) close_level7_band(*own, out);
  }
  // Only screens 9 to 18, and only when a surface row is set.
  if (source.surface_row >= 0 && screen >= 9 && screen <= 18) align_surface_tile_draws(out, source.surface_row);
  // Needs the sheet for the tile heights, so it is skipped without one.
  if (source.mirror_top_band && !source.level_has_background && source.tiles) extend_tile_columns(out, *source.tiles);
  return extras;
}

// Example: row 120, highest tile 7 at y 100, so shift is 20. Every tile 7 goes to y 120, including
// lower ones; a tile 16 at 90 moves to 110, and a tile 3 at 80 moves to 95.
void align_surface_tile_draws(std::vector<TileDraw>& draws, std::int32_t row) {
  std::optional<std::int32_t> top;
  for (const TileDraw& d : draws) {
    if (d.tile == 7) top = top ? std::min(*top, d.y) : d.y;
  }
  if (!top) return;
  const std::int32_t shift = row - *top;
  for (TileDraw& d : draws) {
    if (d.tile == 7) {
      d.y = row;
    } else if (d.tile >= 16 && d.tile <= 18) {
      d.y += shift;
    } else if (d.tile == 3) {
      d.y += shift - 5;
    }
  }
}

}  // namespace vardoke::presentation
