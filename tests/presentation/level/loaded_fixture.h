#pragma once
// A small level built in memory: 19 screens, a collision table whose record i is one run of length
// i + 1 at the tile's top-left corner, and plain 16x16 tiles.
#include "presentation/level/level_table.h"
#include "presentation/level/loaded.h"

namespace vardoke::presentation::testing {

inline formats::Sprite plain_sprite(int w = 16, int h = 16) {
  formats::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  return s;
}

inline void make_level(Loaded& level, int internal_level) {
  level.row = *find_level_row(internal_level);
  level.state.level = internal_level;
  level.tile_table.level = internal_level;
  level.tile_table.screens.clear();
  for (int i = 0; i < 19; ++i) level.tile_table.screens.push_back({i, {}});
  level.collision.clear();
  for (int i = 0; i < 40; ++i) {
    level.collision.push_back({i, {{0, 0, static_cast<std::uint16_t>(i + 1)}}});
  }
  level.tiles.assign(36, plain_sprite());
  level.cave_tiles.assign(2, plain_sprite(64, 16));
  level.level3_cave_tiles.assign(4, plain_sprite());
  level.assets.background.palette.assign(16, formats::Rgb{1, 2, 3});
}

}  // namespace vardoke::presentation::testing
