/*
 * Finds tiles that overhang a screen edge, computes fill tiles for runs that break at the seam
 * between two side-by-side screens, and picks a screen's left and right neighbours from the level
 * tables. Bridging moves screen B's placements into A's coordinates by adding 320 to their x. It
 * then tests each of A's placements for three things: a run end near the right edge, an equal tile
 * shortly past that end in B, and a neighbouring equal tile on either side that confirms it is a
 * run.
 */
#include "presentation/render/widescreen/wide_seams.h"

#include <algorithm>
#include <optional>

#include "presentation/render/widescreen/wide_tables.h"

namespace vardoke::presentation {
namespace {

constexpr std::int64_t kScreenW = 320;
constexpr std::int32_t kFirstCaveScreen = 100;
// A run is bridged only when its bottom lies at or above this row (the ground, not the sky).
constexpr std::int64_t kBridgeLowestBottom = 150;

struct TileSize {
  std::int64_t w = 0, h = 0;
};

// An out-of-range tile index yields size 0 x 0, and callers skip such tiles as having no width.
TileSize tile_size(const std::vector<formats::Sprite>& sheet, std::int32_t tile) {
  if (tile < 0 || static_cast<std::size_t>(tile) >= sheet.size()) return {};
  const formats::Sprite& s = sheet[static_cast<std::size_t>(tile)];
  return {s.width, s.height};
}

// One screen's own placements, with the x shift that puts them into A's coordinates.
struct Placements {
  const std::vector<TileDraw>& draws;
  std::size_t first;
  std::int64_t shift;

  // Requires an exact match of tile and shifted position, searching only from `first` on.
  bool has(std::int32_t tile, std::int64_t x, std::int64_t y) const {
    for (std::size_t i = first; i < draws.size(); ++i) {
      const TileDraw& d = draws[i];
      if (d.tile == tile && d.x + shift == x && d.y == y) return true;
    }
    return false;
  }
  // True only when a single placement's box contains the whole rectangle; partial overlaps by
  // several tiles do not count.
  bool covers(const std::vector<formats::Sprite>& sheet, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) const {
    for (std::size_t i = first; i < draws.size(); ++i) {
      const TileDraw& d = draws[i];
      const TileSize s = tile_size(sheet, d.tile);
      const std::int64_t dx = d.x + shift;
      if (dx <= x0 && x1 <= dx + s.w && d.y <= y0 && y1 <= d.y + s.h) return true;
    }
    return false;
  }
};

// Clamps a negative start to 0 and a start past the end to the list size, so a loop from it is
// empty rather than out of range.
std::size_t first_index(std::int32_t first, const std::vector<TileDraw>& draws) {
  return std::min(static_cast<std::size_t>(std::max(first, 0)), draws.size());
}

}  // namespace

std::vector<TileDraw> edge_crossing_draws(const std::vector<TileDraw>& draws, const std::vector<formats::Sprite>& sheet,
                                          bool right_edge) {
  std::vector<TileDraw> out;
  for (const TileDraw& d : draws) {
    const std::int64_t w = tile_size(sheet, d.tile).w;
    if (w <= 0) continue;
    const std::int64_t x = d.x;
    // Right edge: the tile starts on screen and ends past column 320. Left edge: it starts off
    // screen and ends on it.
    const bool crosses = right_edge ? x <= kScreenW - 1 && x + w > kScreenW : x < 0 && x + w > 0;
    if (crosses) out.push_back(d);
  }
  return out;
}

std::vector<TileDraw> bridge_tile_runs(const std::vector<TileDraw>& a, std::int32_t a_first,
                                       const std::vector<TileDraw>& b, std::int32_t b_first,
                                       const std::vector<formats::Sprite>& sheet) {
  const Placements pa{a, first_index(a_first, a), 0};
  const Placements pb{b, first_index(b_first, b), kScreenW};
  std::vector<TileDraw> out;
  for (std::size_t i = pa.first; i < a.size(); ++i) {
    const TileDraw p = a[i];
    const TileSize s = tile_size(sheet, p.tile);
    if (s.w <= 0 || s.h <= 0) continue;
    const std::int64_t g = p.x + s.w;
    // The run's end g must lie within two tile widths before 320, and the tile's bottom must be at
    // most row 150. For a 16-wide tile, g must lie in [288, 320).
    if (p.y + s.h > kBridgeLowestBottom || g < kScreenW - 2 * s.w || g >= kScreenW) continue;
    if (pa.has(p.tile, g, p.y)) continue;  // the run goes on
    std::optional<std::int64_t> e;
    for (std::size_t j = pb.first; j < b.size(); ++j) {
      const TileDraw& d = b[j];
      const std::int64_t x = d.x + kScreenW;
      // e becomes the nearest x past g, in A's coordinates, of an equal tile on the same row in B.
      if (d.tile == p.tile && d.y == p.y && x > g && (!e || x < *e)) e = x;
    }
    // A gap wider than three tiles is not bridged; with 16-wide tiles, e may be at most g + 48.
    if (!e || *e - g > 3 * s.w) continue;
    // At least one side must continue the run: an equal tile one width before p in A, or one width
    // after e in B.
    if (!pa.has(p.tile, p.x - s.w, p.y) && !pb.has(p.tile, *e + s.w, p.y)) continue;
    // This is the same as e - g < w, so a gap narrower than one tile cannot hold a fill.
    if (*e < p.x + 2 * s.w) continue;
    // Example: g = 296, e = 328 and w = 16 give fills at 296 and 312. Each fill is skipped if a
    // tile of A or B already covers that cell.
    for (std::int64_t c = g; c + s.w <= *e; c += s.w) {
      if (pa.covers(sheet, c, p.y, c + s.w, p.y + s.h) || pb.covers(sheet, c, p.y, c + s.w, p.y + s.h)) continue;
      out.push_back({p.tile, static_cast<std::int32_t>(c), p.y});
    }
  }
  return out;
}

std::pair<std::int32_t, std::int32_t> neighbour_screens(std::int32_t level, std::int32_t screen, bool secret,
                                                        std::int32_t screen_count) {
  // Screens from 100 on count as caves; caves, secret areas and levels without wide neighbours get
  // none.
  if (screen >= kFirstCaveScreen || secret || !level_has_wide_neighbours(level)) return {-1, -1};
  std::int32_t left = screen - 1 >= 0 ? screen - 1 : -1;
  std::int32_t right = screen + 1 < screen_count ? screen + 1 : -1;
  // screens_separated(level, n) describes the pair n and n + 1, so the left pair is looked up by
  // screen - 1 and the right pair by the screen itself.
  if (left >= 0 && screens_separated(level, screen - 1)) left = -1;
  if (right >= 0 && screens_separated(level, screen)) right = -1;
  return {left, right};
}

}  // namespace vardoke::presentation
