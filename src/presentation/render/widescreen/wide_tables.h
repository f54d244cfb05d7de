#pragma once
// The level-specific screen numbers of the widescreen margins and panoramas.
#include <cstdint>

namespace vardoke::presentation {

// Levels whose surface screens show their neighbours in the margins.
bool level_has_wide_neighbours(std::int32_t level);
// Whether screens n and n + 1 of the level do not join (a cliff, a cave wall, a different scene).
bool screens_separated(std::int32_t level, std::int32_t n);

// The panorama's level-specific seam cases.
bool level1_seam_screen(std::int32_t level, std::int32_t screen);     // the ground strip going on
bool level7_band_screen(std::int32_t level, std::int32_t screen);     // no margin tile repeats
bool level3_corner_screen(std::int32_t level, std::int32_t screen);   // with no right neighbour
// Tiles that the level-3 corner never repeats into the right margin.
bool level3_corner_keeps_tile(std::int32_t tile);
// The ground strip tile of the level-1 seam.
inline constexpr std::int32_t kLevel1SeamTile = 7;
// Level 7 repeats a run of equal tiles into the margins even without a partner tile.
inline constexpr std::int32_t kRepeatAnyRunLevel = 7;

}  // namespace vardoke::presentation
