#include "presentation/level/tile_columns.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vardoke::presentation {
namespace {

// A column starts at a tile whose top lies in these rows.
constexpr std::int64_t kFirstColumnRow = 1;
constexpr std::int64_t kLastColumnRow = 16;

using Position = std::pair<std::int64_t, std::int64_t>;
// A draw's position with its index; sorted, the first draw at a position comes first.
using PositionIndex = std::pair<Position, std::size_t>;

const formats::Sprite* sheet_tile(const std::vector<formats::Sprite>& sheet, std::int32_t tile) {
  if (tile < 0 || static_cast<std::size_t>(tile) >= sheet.size()) return nullptr;
  return &sheet[static_cast<std::size_t>(tile)];
}

std::int64_t tile_height(const std::vector<formats::Sprite>& sheet, std::int32_t tile) {
  const formats::Sprite* sprite = sheet_tile(sheet, tile);
  return sprite ? sprite->height : 0;
}

}  // namespace

void extend_tile_columns(std::vector<TileDraw>& draws, const std::vector<formats::Sprite>& sheet) {
  // Only a tile in the top rows starts a column; many screens have none.
  if (std::none_of(draws.begin(), draws.end(), [&sheet](const TileDraw& d) {
        return d.y >= kFirstColumnRow && d.y <= kLastColumnRow && tile_height(sheet, d.tile) > 0;
      })) {
    return;
  }
  // Sorted vectors, not trees, kept from one screen to the next: once they are as long as the
  // longest screen's, a screen allocates nothing here.
  thread_local std::vector<Position> bottoms;
  thread_local std::vector<PositionIndex> first;
  bottoms.clear();
  first.clear();
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const TileDraw& d = draws[i];
    const std::int64_t h = tile_height(sheet, d.tile);
    // Only bottoms in the top rows are looked up: where a column would start.
    const std::int64_t bottom = static_cast<std::int64_t>(d.y) + h;
    if (h > 0 && bottom >= kFirstColumnRow && bottom <= kLastColumnRow) bottoms.push_back({d.x, bottom});
    first.push_back({Position{d.x, d.y}, i});
  }
  std::sort(bottoms.begin(), bottoms.end());
  std::sort(first.begin(), first.end());  // the first draw at a position wins

  const std::size_t original = draws.size();
  for (std::size_t i = 0; i < original; ++i) {
    const TileDraw p = draws[i];
    const std::int64_t p_height = tile_height(sheet, p.tile);
    if (p.y < kFirstColumnRow || p.y > kLastColumnRow || p_height <= 0) continue;
    if (std::binary_search(bottoms.begin(), bottoms.end(), Position{p.x, p.y})) continue;  // another tile continues it from above
    const Position below_at{p.x, static_cast<std::int64_t>(p.y) + p_height};
    const auto below = std::lower_bound(first.begin(), first.end(), PositionIndex{below_at, 0});
    if (below == first.end() || below->first != below_at) continue;
    const std::int32_t below_tile = draws[below->second].tile;
    const formats::Sprite* below_sprite = sheet_tile(sheet, below_tile);
    if (!below_sprite || below_sprite->width != sheet[static_cast<std::size_t>(p.tile)].width) continue;

    std::int64_t u = p.y;
    for (int step = 1;; ++step) {
      const std::int32_t tile = (step % 2 == 1) ? below_tile : p.tile;
      const std::int64_t h = tile_height(sheet, tile);
      if (h <= 0 || u < 1) break;
      u -= h;
      draws.push_back({tile, p.x, static_cast<std::int32_t>(u)});
    }
  }
}

}  // namespace vardoke::presentation
