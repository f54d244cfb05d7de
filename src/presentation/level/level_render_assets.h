#pragma once
// The still inputs of one platform screen: background picture, palette, tile sheet, sprite sheet, the
// tile placements to draw, the 9-row status band and the fill colour. Level loading and screen entry
// fill it; the world composition, the widescreen margins and the transitions draw from it.
#include <cstdint>
#include <vector>

#include "formats/pc1.h"
#include "formats/rgb.h"
#include "formats/sprite.h"

namespace vardoke::presentation {

struct LevelRenderAssets {
  // One tile drawn at a native top-left position (may lie partly or wholly off the screen).
  struct TileDraw {
    std::int32_t tile = 0;  // index into `tiles`
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const TileDraw&, const TileDraw&) = default;
  };

  formats::Pc1Image background;
  bool has_background = false;
  std::vector<formats::Rgb> palette;
  std::vector<formats::Sprite> tiles;
  std::vector<formats::Sprite> sprites;
  std::vector<TileDraw> tile_draws;
  // RGBA8, 320 pixels wide (rows = size / 1280); transparent where the level-7 background shows its
  // top-left colour.
  std::vector<std::uint8_t> status_band;
  std::int32_t fill_colour = -1;  // palette index when no background picture is shown; -1 black
  bool hd_hud = false;
  bool mirror_top_band = false;
  // Draws at the front of `tile_draws` that are not the screen's own placements.
  std::int32_t extra_draw_count = 0;
};

using TileDraw = LevelRenderAssets::TileDraw;

}  // namespace vardoke::presentation
