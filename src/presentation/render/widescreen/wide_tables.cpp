/*
 * Answers the widescreen layout questions from small constant tables. Each level-specific rule is
 * a check of the level number plus membership in one of these arrays or ranges, found by linear
 * search.
 */
#include "presentation/render/widescreen/wide_tables.h"

#include <algorithm>
#include <array>

namespace vardoke::presentation {
namespace {

constexpr std::array<std::int32_t, 4> kNeighbourLevels{1, 3, 5, 7};
// Each value n marks screens n and n + 1 of level 3 as not joined.
constexpr std::array<std::int32_t, 4> kLevel3Separated{9, 10, 11, 17};
constexpr std::array<std::int32_t, 2> kLevel7Separated{9, 12};
constexpr std::array<std::int32_t, 2> kLevel1SeamScreens{18, 19};
// An inclusive range, so the band is screens 10, 11 and 12 of level 7.
constexpr std::int32_t kLevel7BandFirst = 10;
constexpr std::int32_t kLevel7BandLast = 12;
constexpr std::array<std::int32_t, 2> kLevel3CornerScreens{9, 17};
constexpr std::array<std::int32_t, 2> kLevel3CornerKeptTiles{24, 25};

// A linear search is enough for arrays of two to four entries.
template <std::size_t N>
bool holds(const std::array<std::int32_t, N>& values, std::int32_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

bool level_has_wide_neighbours(std::int32_t level) { return holds(kNeighbourLevels, level); }

// Levels other than 3 and 7 have no separated pairs, so all their adjacent screens join.
bool screens_separated(std::int32_t level, std::int32_t n) {
  if (level == 3) return holds(kLevel3Separated, n);
  if (level == 7) return holds(kLevel7Separated, n);
  return false;
}

bool level1_seam_screen(std::int32_t level, std::int32_t screen) { return level == 1 && holds(kLevel1SeamScreens, screen); }

bool level7_band_screen(std::int32_t level, std::int32_t screen) {
  return level == 7 && screen >= kLevel7BandFirst && screen <= kLevel7BandLast;
}

bool level3_corner_screen(std::int32_t level, std::int32_t screen) {
  return level == 3 && holds(kLevel3CornerScreens, screen);
}

bool level3_corner_keeps_tile(std::int32_t tile) { return holds(kLevel3CornerKeptTiles, tile); }

}  // namespace vardoke::presentation
