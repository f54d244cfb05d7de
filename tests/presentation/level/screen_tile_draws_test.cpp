/*
 * Checks how build_screen_tile_draws fills a TileDraw vector for one screen and returns the count
 * of leading added pieces, with the screen's own placements after them. It also checks the helpers
 * align_surface_tile_draws and extend_tile_columns. Fixture joins a ScreenTileTable and a
 * 40-sprite sheet of 16 by 16 tiles into a ScreenTileSource. The tests switch mirror_top_band,
 * level_has_background and surface_row per case, and each call replaces what the output vector
 * held.
 */
#include "presentation/level/screen_tile_draws.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/level/tile_columns.h"

namespace vardoke::presentation {
namespace {

using prepare::ScreenTileTable;
using prepare::TilePlacement;

formats::Sprite sprite(int w, int h) {
  formats::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  return s;
}

// Entries are pushed with numbers 0 to screens − 1, so screens[i] is screen i and starts with no
// placements.
ScreenTileTable table_of(int level, int screens) {
  ScreenTileTable t;
  t.level = level;
  for (int i = 0; i < screens; ++i) t.screens.push_back({i, {}});
  return t;
}

// source() stores pointers to table and tiles, so a source reads whatever table the Fixture holds
// at call time and is only valid while the Fixture lives; extra_tile_base 36 puts appended tiles
// at 36 and up in the 40-sprite sheet.
struct Fixture {
  ScreenTileTable table;
  std::vector<formats::Sprite> tiles = std::vector<formats::Sprite>(40, sprite(16, 16));
  ScreenTileSource source(int level) const {
    ScreenTileSource s;
    s.level = level;
    s.table = &table;
    s.tiles = &tiles;
    s.extra_tile_base = 36;
    return s;
  }
};

// Skips the first extras entries, the added pieces, to leave the screen's own draws; extras must
// not exceed draws.size().
std::vector<TileDraw> own_part(const std::vector<TileDraw>& draws, int extras) {
  return {draws.begin() + extras, draws.end()};
}

// A placement has four numbers but a TileDraw keeps three, so the fourth is dropped. The tile −1
// entry is skipped, and screen 11 draws screen 10's placements, never its own tile-9 entry.
TEST(ScreenTileDraws, Level1Screen11UsesScreen10) {
  Fixture f;
  f.table = table_of(1, 19);
  f.table.screens[10].tiles = {{3, 16, 40, 0}, {-1, 0, 0, 0}, {5, 32, 50, 2}};
  f.table.screens[11].tiles = {{9, 100, 100, 0}};
  std::vector<TileDraw> a, b;
  EXPECT_EQ(build_screen_tile_draws(f.source(1), 10, a), 0);
  EXPECT_EQ(build_screen_tile_draws(f.source(1), 11, b), 0);
  EXPECT_EQ(a, (std::vector<TileDraw>{{3, 16, 40}, {5, 32, 50}}));
  EXPECT_EQ(b, a);
}

// Screen 25 is past the 19 entries, yet level 3 still adds its two tile-31 pieces and the old {1,
// 2, 3} is gone; screen −1 on level 1 leaves the vector empty.
TEST(ScreenTileDraws, ScreenOutsideTableHasOnlyAdditions) {
  Fixture f;
  f.table = table_of(3, 19);
  std::vector<TileDraw> out{{1, 2, 3}};
  EXPECT_EQ(build_screen_tile_draws(f.source(3), 25, out), 2);
  EXPECT_EQ(out, (std::vector<TileDraw>{{31, 0, 9}, {31, 160, 9}}));
  EXPECT_EQ(build_screen_tile_draws(f.source(1), -1, out), 0);
  EXPECT_TRUE(out.empty());
}

// On level 3 tile 4 becomes 28, 19 becomes 31 and 29 becomes 30, the original tile 28 is dropped
// and tile 7 passes through, all keeping their positions.
TEST(ScreenTileDraws, Level3RemapsTilesAndDropsTile28) {
  Fixture f;
  f.table = table_of(3, 19);
  f.table.screens[2].tiles = {{4, 0, 0, 0}, {19, 16, 0, 0}, {29, 32, 0, 0}, {28, 48, 0, 0}, {7, 64, 0, 0}};
  std::vector<TileDraw> out;
  const int extras = build_screen_tile_draws(f.source(3), 2, out);
  EXPECT_EQ(extras, 2);
  EXPECT_EQ(own_part(out, extras), (std::vector<TileDraw>{{28, 0, 0}, {31, 16, 0}, {30, 32, 0}, {7, 64, 0}}));
}

// Four base tiles (36) stand at x 98 stepping 39 up from y 167: 167, 128, 89, 50, then base + 1
// (37) at y 23.
TEST(ScreenTileDraws, Level3Screens10And11StackTheAppendedTiles) {
  Fixture f;
  f.table = table_of(3, 19);
  std::vector<TileDraw> out;
  EXPECT_EQ(build_screen_tile_draws(f.source(3), 11, out), 5);
  EXPECT_EQ(out, (std::vector<TileDraw>{{36, 98, 167}, {36, 98, 128}, {36, 98, 89}, {36, 98, 50}, {37, 98, 23}}));
  // Without the second appended tile nothing is added.
  ScreenTileSource s = f.source(3);
  // Base 39 makes base + 1 index 40, past the last sprite of the sheet.
  s.extra_tile_base = 39;
  EXPECT_EQ(build_screen_tile_draws(s, 10, out), 0);
}

TEST(ScreenTileDraws, Level7Counts) {
  Fixture f;
  f.table = table_of(7, 19);
  std::vector<TileDraw> out;
  for (int screen : {10, 11, 12}) {
    EXPECT_EQ(build_screen_tile_draws(f.source(7), screen, out), 10);
    EXPECT_EQ(out[0], (TileDraw{29, 0, 79}));
    EXPECT_EQ(out[1], (TileDraw{31, 0, 40}));
    EXPECT_EQ(out[9], (TileDraw{31, 256, 40}));
  }
  EXPECT_EQ(build_screen_tile_draws(f.source(7), 3, out), 15);
  EXPECT_EQ(out[0], (TileDraw{19, 0, 9}));
  EXPECT_EQ(out[14], (TileDraw{19, 256, 135}));
  // The mirrored band adds five pieces in front, so the old first piece moves to index 5; the new
  // first sits at y −54, 63 above row 9, and 135 − 9 = 126 is two such steps.
  ScreenTileSource mirrored = f.source(7);
  mirrored.mirror_top_band = true;
  mirrored.level_has_background = true;  // keeps the column extension out of this count
  EXPECT_EQ(build_screen_tile_draws(mirrored, 3, out), 20);
  EXPECT_EQ(out[0], (TileDraw{19, 0, -54}));
  EXPECT_EQ(out[5], (TileDraw{19, 0, 9}));
}

TEST(ScreenTileDraws, Level7BandPiecesRunLeftToTheEdge) {
  Fixture f;
  f.table = table_of(7, 19);
  f.table.screens[4].tiles = {{7, 100, 9, 0}, {7, 148, 9, 0}, {7, 196, 9, 0}, {4, 260, 9, 0}};
  f.table.screens[5].tiles = {{7, 0, 9, 0}, {7, 48, 9, 0}, {7, 96, 9, 0}};
  ScreenTileSource s = f.source(7);
  s.mirror_top_band = true;
  s.level_has_background = true;
  std::vector<TileDraw> out;
  int extras = build_screen_tile_draws(s, 4, out);
  // 20 grid pieces, 7 band pieces at y -21, then 52, 4 and 0.
  ASSERT_EQ(extras, 30);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[20 + i], (TileDraw{4, 48 * i, -21}));
  // The run steps left by 48, the spacing of the own tile-7 placements: 100 − 48 = 52, 52 − 48 =
  // 4, then a last piece at the edge x 0.
  EXPECT_EQ(out[27], (TileDraw{7, 52, 9}));
  EXPECT_EQ(out[28], (TileDraw{7, 4, 9}));
  EXPECT_EQ(out[29], (TileDraw{7, 0, 9}));
  // Own placements, then the gap piece at the last tile-7 edge (244 < 260 + 16) and tile 4 again.
  EXPECT_EQ(own_part(out, extras),
            (std::vector<TileDraw>{{7, 100, 9}, {7, 148, 9}, {7, 196, 9}, {4, 260, 9}, {7, 244, 9}, {4, 260, 9}}));
  // 20 grid plus 7 band pieces gives 27.
  extras = build_screen_tile_draws(s, 5, out);
  EXPECT_EQ(extras, 27);  // leftmost piece at x 0: no run
}

TEST(ScreenTileDraws, SurfaceRowAlignsScreens9To18) {
  Fixture f;
  f.table = table_of(5, 19);
  // Screens 8 and 9 share these placements, so any difference below comes from the screen number
  // alone.
  for (int screen : {8, 9}) f.table.screens[static_cast<std::size_t>(screen)].tiles = {{7, 0, 120, 0}, {3, 0, 130, 0}, {17, 0, 100, 0}};
  ScreenTileSource s = f.source(5);
  s.surface_row = 100;
  std::vector<TileDraw> out;
  build_screen_tile_draws(s, 9, out);
  // Tile 7 goes from 120 to the surface row 100, tile 3 moves up 25 and tile 17 up 20.
  EXPECT_EQ(out, (std::vector<TileDraw>{{7, 0, 100}, {3, 0, 105}, {17, 0, 80}}));
  build_screen_tile_draws(s, 8, out);
  EXPECT_EQ(out, (std::vector<TileDraw>{{7, 0, 120}, {3, 0, 130}, {17, 0, 100}}));
}

// Every tile 7 is set to the row whatever its y, tile 3 moves up 25, tiles 16 and 18 up 20 and
// tile 2 stays; a vector with no tile 7 is left exactly as it was.
TEST(AlignSurfaceTileDraws, PartExample) {
  std::vector<TileDraw> draws{{7, 0, 130}, {7, 48, 120}, {3, 10, 110}, {16, 0, 60}, {18, 5, 61}, {2, 0, 50}};
  align_surface_tile_draws(draws, 100);
  EXPECT_EQ(draws, (std::vector<TileDraw>{{7, 0, 100}, {7, 48, 100}, {3, 10, 85}, {16, 0, 40}, {18, 5, 41}, {2, 0, 50}}));
  std::vector<TileDraw> none{{3, 10, 110}, {16, 0, 60}};
  const auto before = none;
  align_surface_tile_draws(none, 100);
  EXPECT_EQ(none, before);
}

TEST(ExtendTileColumns, ContinuesAColumnToTheTop) {
  // Tile 0 is 16 by 10, tile 1 is 16 by 8 and tile 2 is 32 by 8, so each appended piece sits its
  // own height above the last: 12 − 8 = 4, then 4 − 10 = −6.
  std::vector<formats::Sprite> sheet{sprite(16, 10), sprite(16, 8), sprite(32, 8)};
  // Tile 0 at row 12 standing on tile 1: upward 1 (to 4), 0 (to -6), then stop.
  std::vector<TileDraw> draws{{0, 40, 12}, {1, 40, 22}};
  extend_tile_columns(draws, sheet);
  EXPECT_EQ(draws, (std::vector<TileDraw>{{0, 40, 12}, {1, 40, 22}, {1, 40, 4}, {0, 40, -6}}));
}

// With two draws under tile 0 the one listed first picks the column: tile 1 first extends as
// before, while tile 2 first is 32 wide against 16 and nothing is added.
TEST(ExtendTileColumns, TheFirstDrawBelowDecides) {
  std::vector<formats::Sprite> sheet{sprite(16, 10), sprite(16, 8), sprite(32, 8)};
  std::vector<TileDraw> draws{{0, 40, 12}, {1, 40, 22}, {2, 40, 22}};
  extend_tile_columns(draws, sheet);
  EXPECT_EQ(draws, (std::vector<TileDraw>{{0, 40, 12}, {1, 40, 22}, {2, 40, 22}, {1, 40, 4}, {0, 40, -6}}));
  const std::vector<TileDraw> wider_first{{0, 40, 12}, {2, 40, 22}, {1, 40, 22}};
  draws = wider_first;
  extend_tile_columns(draws, sheet);
  EXPECT_EQ(draws, wider_first);
}

TEST(ExtendTileColumns, LeavesOtherColumnsAlone) {
  std::vector<formats::Sprite> sheet{sprite(16, 10), sprite(16, 8), sprite(32, 8)};
  const std::vector<std::vector<TileDraw>> cases = {
      {{0, 40, 0}, {1, 40, 10}},                // starts at row 0
      {{0, 40, 17}, {1, 40, 27}},               // starts below row 16
      {{1, 40, -2}, {0, 40, 6}, {1, 40, 16}},   // continued from above
      {{0, 40, 12}, {2, 40, 22}},               // stands on a tile of another width
      {{0, 40, 12}},                            // stands on nothing
      {{9, 40, 12}, {1, 40, 22}},               // invalid tile
  };
  for (const auto& c : cases) {
    auto draws = c;
    extend_tile_columns(draws, sheet);
    EXPECT_EQ(draws, c);
  }
}

// With the mirrored band but no background, the tile-2 stack at y 5 and 21 gets one more piece
// appended 16 above the top, at 5 − 16 = −11; with a background the own placement at 21 stays
// last.
TEST(ScreenTileDraws, MirrorWithoutBackgroundExtendsColumns) {
  Fixture f;
  f.table = table_of(7, 19);
  f.tiles = std::vector<formats::Sprite>(40, sprite(16, 16));
  f.table.screens[1].tiles = {{2, 300, 5, 0}, {2, 300, 21, 0}};
  ScreenTileSource s = f.source(7);
  s.mirror_top_band = true;
  std::vector<TileDraw> out;
  build_screen_tile_draws(s, 1, out);
  EXPECT_EQ(out.back(), (TileDraw{2, 300, -11}));
  s.level_has_background = true;
  build_screen_tile_draws(s, 1, out);
  EXPECT_EQ(out.back(), (TileDraw{2, 300, 21}));
}

}  // namespace
}  // namespace vardoke::presentation
