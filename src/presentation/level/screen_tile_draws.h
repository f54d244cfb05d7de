#pragma once
// The tile list of a platform screen: the screen's own placements from the level's tile table, with
// the level-specific additions in front of them.
#include <cstdint>
#include <vector>

#include "formats/sprite.h"
#include "prepare/exe_tables.h"
#include "presentation/level/level_render_assets.h"

namespace vardoke::presentation {

// What the tile-list builder reads of a loaded level.
struct ScreenTileSource {
  std::int32_t level = 0;              // internal level 1, 3, 5 or 7
  bool mirror_top_band = false;        // the flag of the level's render assets
  bool level_has_background = false;   // the level row's flag
  std::int32_t surface_row = -1;       // level-5 surface row, -1 when unset
  std::int32_t extra_tile_base = 0;    // tiles in the level's own sheet = first appended tile
  const prepare::ScreenTileTable* table = nullptr;
  const std::vector<formats::Sprite>* tiles = nullptr;
};

// Fills `out` for screen `screen` and returns the number of level-specific draws at its front.
std::int32_t build_screen_tile_draws(const ScreenTileSource& source, std::int32_t screen, std::vector<TileDraw>& out);

// The tile level 3 draws and stamps for a tile of its table (tile 28 it leaves out altogether).
std::int32_t map_level3_tile(std::int32_t tile);

// Level-5 fix-up: when the list holds tile 7, every tile-7 draw moves to row `row`, tiles 16-18 move
// by the same amount as the highest tile 7 did, tile 3 five pixels further up. Else nothing.
void align_surface_tile_draws(std::vector<TileDraw>& draws, std::int32_t row);

}  // namespace vardoke::presentation
