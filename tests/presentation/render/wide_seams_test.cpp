/*
 * Tests for the widescreen seam helpers. They cover picking tile draws that stick out past the
 * left or right edge, finding the screens joined to a given one, and filling short gaps between
 * equal tile runs that meet across the seam of two screens. The five-sprite sheet gives each draw
 * its width, so a draw's extent decides each result; draws read as tile, x, y.
 */
#include "presentation/render/widescreen/wide_seams.h"

#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace vardoke::presentation {
namespace {

using testing::solid_sprite;

std::vector<formats::Sprite> sheet() {
  // Tile 0: 16x16, tile 1: 2x4, tile 2: 1x4, tile 3: 32x32, tile 4: zero width.
  return {solid_sprite(16, 16, 1), solid_sprite(2, 4, 2), solid_sprite(1, 4, 3), solid_sprite(32, 32, 4),
          formats::Sprite{}};
}

TEST(EdgeCrossingDraws, OnlyDrawsStickingOutOfTheEdge) {
  // With the edge at 320, tile 0 at 304 ends exactly at 320 and is left out, tile 1 at 319 reaches
  // 321, and tile 2 at -1 lies wholly outside. Tile 4 (zero width) and tile 9 (past the sheet)
  // never count.
  const std::vector<TileDraw> draws{{0, 304, 10}, {1, 319, 20}, {2, -1, 30}, {1, -1, 40}, {4, 318, 50}, {9, 318, 60}};
  const std::vector<TileDraw> right{{1, 319, 20}};
  const std::vector<TileDraw> left{{1, -1, 40}};
  EXPECT_EQ(right, edge_crossing_draws(draws, sheet(), true));
  EXPECT_EQ(left, edge_crossing_draws(draws, sheet(), false));
}

// -1 in left or right means no neighbour on that side.
struct NeighbourCase {
  std::int32_t level, screen;
  bool secret;
  std::int32_t left, right;
};

TEST(NeighbourScreens, FollowTheLevelsJoins) {
  const NeighbourCase cases[] = {
      {3, 10, false, -1, -1}, {3, 17, false, 16, -1}, {3, 18, false, -1, -1}, {3, 9, false, 8, -1},
      {3, 11, false, -1, -1}, {3, 12, false, -1, 13}, {1, 0, false, -1, 1},   {1, 18, false, 17, -1},
      {1, 5, false, 4, 6},    {7, 12, false, 11, -1}, {7, 13, false, -1, 14}, {7, 10, false, -1, 11},
      {1, 100, false, -1, -1}, {1, 5, true, -1, -1},  {2, 5, false, -1, -1},  {5, 18, false, 17, -1},
  };
  for (const NeighbourCase& c : cases) {
    // With 19 as the last argument, screen 18 of level 1 has no right neighbour and screen 100 has
    // none at all; a secret screen and level 2 get none here.
    const auto [l, r] = neighbour_screens(c.level, c.screen, c.secret, 19);
    EXPECT_EQ(c.left, l) << "level " << c.level << " screen " << c.screen;
    EXPECT_EQ(c.right, r) << "level " << c.level << " screen " << c.screen;
  }
}

struct BridgeCase {
  const char* name;
  std::vector<TileDraw> a;
  std::vector<TileDraw> b;
  std::vector<TileDraw> fills;
};

TEST(BridgeTileRuns, FillsShortGapsBetweenRunsOfEqualTiles) {
  // The second screen's x counts from 320. Its tile at 16 sits at 336, so 304 to 336 is two tiles
  // wide and both get filled. A tile at 48 would leave four tiles, and nothing is filled. With y
  // at 140, a tile's bottom is 140 + 16 = 156, past row 150. Tile 3 at (288, 90) is 32 square and
  // covers columns 288 to 320 over rows 90 to 122, hiding the fill at 304 but not the one at 320.
  const BridgeCase cases[] = {
      {"gap of two tiles", {{0, 272, 100}, {0, 288, 100}}, {{0, 16, 100}, {0, 32, 100}}, {{0, 304, 100}, {0, 320, 100}}},
      {"partner on the far side only", {{0, 288, 100}}, {{0, 16, 100}, {0, 32, 100}}, {{0, 304, 100}, {0, 320, 100}}},
      {"single tiles on both sides", {{0, 288, 100}}, {{0, 16, 100}}, {}},
      {"gap wider than three tiles", {{0, 272, 100}, {0, 288, 100}}, {{0, 48, 100}}, {}},
      {"run ends too early", {{0, 240, 100}, {0, 256, 100}}, {{0, 0, 100}}, {}},
      {"bottom below row 150", {{0, 272, 140}, {0, 288, 140}}, {{0, 16, 140}}, {}},
      {"run goes on", {{0, 272, 100}, {0, 288, 100}, {0, 304, 100}}, {{0, 16, 100}}, {}},
      {"other row", {{0, 272, 100}, {0, 288, 100}}, {{0, 16, 116}}, {}},
      {"covered fill skipped", {{0, 272, 100}, {0, 288, 100}, {3, 288, 90}}, {{0, 16, 100}}, {{0, 320, 100}}},
  };
  for (const BridgeCase& c : cases) EXPECT_EQ(c.fills, bridge_tile_runs(c.a, 0, c.b, 0, sheet())) << c.name;
}

TEST(BridgeTileRuns, OnlyTheScreensOwnPlacementsTakePart) {
  // A second or fourth argument of 2 keeps every draw out, while -3 still yields the two fills of
  // the plain case.
  const std::vector<TileDraw> a{{0, 272, 100}, {0, 288, 100}};
  const std::vector<TileDraw> b{{0, 16, 100}, {0, 32, 100}};
  EXPECT_TRUE(bridge_tile_runs(a, 2, b, 0, sheet()).empty());
  EXPECT_TRUE(bridge_tile_runs(a, 0, b, 2, sheet()).empty());
  EXPECT_EQ(2u, bridge_tile_runs(a, -3, b, 0, sheet()).size());
}

}  // namespace
}  // namespace vardoke::presentation
