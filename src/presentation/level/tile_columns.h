#pragma once
// Tile columns (tree trunks, pillars) that the game lets begin a few rows below the top edge look cut
// when anything above the screen is shown. This continues them up to the top edge.
#include <vector>

#include "formats/sprite.h"
#include "presentation/level/level_render_assets.h"

namespace vardoke::presentation {

// For every draw that begins on rows 1..16, is not continued from above and stands on a tile of the
// same width, appends the column's top two tiles upward, alternating, until they leave the screen.
// New draws go after the existing ones in the order they are made.
void extend_tile_columns(std::vector<TileDraw>& draws, const std::vector<formats::Sprite>& sheet);

}  // namespace vardoke::presentation
