/*
 * Exercises the panorama builder, which draws a level screen widened by kM columns on each side
 * into a 360x200 RGBA buffer, and the small global cache that holds finished panoramas. The
 * fixture empties that shared cache before and after each test so entries never carry over, and it
 * builds nine solid 16x16 tiles on the test palette. The tests cover what panorama_cache_key
 * depends on, eviction and lookup in the cache, and how the margins are filled: black by default,
 * by repeated tile runs, by neighbour screens and seam tiles, and by a level 1 ground strip.
 */
#include "presentation/render/widescreen/panorama.h"

#include <gtest/gtest.h>

#include "presentation/render/widescreen/panorama_cache.h"
#include "render_fixtures.h"

namespace vardoke::presentation {
namespace {

using testing::opaque;
using testing::Px;
using testing::solid_sprite;
using testing::test_palette;

// The margin on each side; the composed width kW is 20 + 320 + 20 = 360.
constexpr std::int32_t kM = 20;
constexpr std::int32_t kW = 360;

// Reads pixel (x, y) of a kW-wide RGBA buffer at byte offset (y * 360 + x) * 4, so (2, 1) starts
// at byte 1448.
Px at(const std::vector<std::uint8_t>& c, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = c.data() + (static_cast<std::size_t>(y) * kW + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

class Panorama : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panorama cache is process-wide state, so an entry left by an earlier test could satisfy
    // a lookup here.
    clear_panorama_cache();
    assets.palette = test_palette();
    // Tile i is 16x16 of colour index i + 1.
    for (int i = 0; i < 9; ++i) assets.tiles.push_back(solid_sprite(16, 16, i + 1));
    state.level = 1;
    state.screen = 5;
  }
  void TearDown() override { clear_panorama_cache(); }
  // Tile i is drawn in palette entry i + 1, so its expected pixel is that entry with alpha 255.
  Px tile_colour(int tile) const { return opaque(assets.palette[static_cast<std::size_t>(tile + 1)]); }

  systems::SystemsState state;
  LevelRenderAssets assets;
};

// The key must change with the margin, with the numeric argument before the name, with the
// generation, with a left neighbour and with a left seam, but not with entity or player positions.
TEST_F(Panorama, KeyFollowsMarginGenerationAndNeighboursButNotEntities) {
  PanoramaInputs in;
  const std::uint64_t key = panorama_cache_key(state, assets, 2, "eagle", kM, in);
  EXPECT_NE(key, panorama_cache_key(state, assets, 2, "eagle", kM + 1, in));
  EXPECT_NE(key, panorama_cache_key(state, assets, 3, "eagle", kM, in));
  PanoramaInputs later = in;
  later.generation = 1;
  EXPECT_NE(key, panorama_cache_key(state, assets, 2, "eagle", kM, later));
  const FrameBuffer left;
  PanoramaInputs with_left = in;
  with_left.left = &left;
  with_left.left_screen = 4;
  EXPECT_NE(key, panorama_cache_key(state, assets, 2, "eagle", kM, with_left));
  const std::vector<TileDraw> seam{{1, 310, 20}};
  PanoramaInputs with_seam = in;
  with_seam.left_seam = &seam;
  EXPECT_NE(key, panorama_cache_key(state, assets, 2, "eagle", kM, with_seam));
  const std::vector<TileDraw> none;
  with_seam.left_seam = &none;
  // An empty seam list counts as no seam, so only a seam with tiles changes the key.
  EXPECT_EQ(key, panorama_cache_key(state, assets, 2, "eagle", kM, with_seam));  // empty = null
  // Moving entities and the player leaves the key as it was, so a cached panorama survives their
  // motion.
  state.entities.resize(1);
  state.entities[0].x = 99;
  state.player_x = 77;
  EXPECT_EQ(key, panorama_cache_key(state, assets, 2, "eagle", kM, in));
}

// The cache keeps kPanoramaCacheEntries entries, and a lookup has to match both the key and the
// margin.
TEST_F(Panorama, CacheKeepsTheFourNewestAndFindsByKeyAndMargin) {
  for (std::uint64_t k = 1; k <= 4; ++k) insert_cached_panorama(k, kM, std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(k)));
  CachedPanorama* first = find_cached_panorama(1, kM);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(nullptr, find_cached_panorama(1, kM + 1));
  // insert returns the stored entry, whose first byte is the 5 just given.
  EXPECT_EQ(5, insert_cached_panorama(5, kM, std::vector<std::uint8_t>(4, 5)).rgba[0]);
  EXPECT_EQ(nullptr, find_cached_panorama(1, kM));  // used last, inserted first: dropped
  for (std::uint64_t k = 2; k <= 5; ++k) EXPECT_NE(nullptr, find_cached_panorama(k, kM)) << k;
  EXPECT_EQ(kPanoramaCacheEntries, panorama_cache_size());
}

TEST_F(Panorama, SurfaceScreenWithoutNeighboursHasBlackMarginsExceptRepeatedRuns) {
  // A run of tile 2 reaching the right edge with a partner, and a lone tile 3 reaching it too.
  assets.tile_draws = {{2, 288, 100}, {2, 304, 100}, {3, 304, 40}, {4, 0, 60}, {4, 16, 60}};
  std::vector<std::uint8_t> out;
  compose_panorama(state, assets, kM, {}, out);
  ASSERT_EQ(static_cast<std::size_t>(kW) * 200 * 4, out.size());
  // kM + 300 is screen column 300, inside the tile 2 drawn at 304 - 16.
  EXPECT_EQ(tile_colour(2), at(out, kM + 300, 105));
  EXPECT_EQ(tile_colour(2), at(out, kM + 330, 105));  // repeated into the right margin
  EXPECT_EQ(tile_colour(2), at(out, kW - 1, 105));
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, kM + 330, 45));  // no partner: not repeated
  EXPECT_EQ(tile_colour(4), at(out, 10, 65));          // the left run goes on to the left
  EXPECT_EQ(tile_colour(4), at(out, 0, 65));
  // A margin row with no tile beside it stays opaque black.
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, 5, 150));
  state.level = 7;  // level 7 repeats lone tiles too
  compose_panorama(state, assets, kM, {}, out);
  EXPECT_EQ(tile_colour(3), at(out, kM + 330, 45));
}

// The left neighbour's bytes are all 200 and the right one's all 100, so margin pixels show which
// neighbour they came from.
TEST_F(Panorama, NeighboursFillTheMarginsAndSeamTilesReachIn) {
  FrameBuffer left;
  FrameBuffer right;
  for (std::size_t i = 0; i < left.rgba.size(); ++i) left.rgba[i] = 200;
  for (std::size_t i = 0; i < right.rgba.size(); ++i) right.rgba[i] = 100;
  const std::vector<TileDraw> left_seam{{5, 310, 120}};  // overhangs 6 columns into this screen
  PanoramaInputs in;
  in.left = &left;
  in.left_screen = 4;
  in.right = &right;
  in.right_screen = 6;
  in.left_seam = &left_seam;
  std::vector<std::uint8_t> out;
  compose_panorama(state, assets, kM, in, out);
  // Copied from the left neighbour with alpha forced to 255, although every byte there, alpha
  // included, was 200.
  EXPECT_EQ((Px{200, 200, 200, 255}), at(out, 3, 10));
  EXPECT_EQ((Px{100, 100, 100, 255}), at(out, kW - 3, 10));
  EXPECT_EQ(tile_colour(5), at(out, kM + 5, 125));        // the overhang inside the screen
  EXPECT_EQ((Px{200, 200, 200, 255}), at(out, kM - 2, 125));  // but not over the neighbour
  // The seam tile ends at 310 + 16 = 326, i.e. screen column 5, so column 6 is past it and black.
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, kM + 6, 125));
}

// On screen 18 of level 1 the three tile 7 draws at y 150 reach the right edge and continue as a
// strip through the right margin.
TEST_F(Panorama, Level1SeamContinuesTheGroundStrip) {
  state.screen = 18;
  assets.tile_draws = {{7, 256, 150}, {7, 272, 150}, {7, 288, 150}};
  std::vector<std::uint8_t> out;
  compose_panorama(state, assets, kM, {}, out);
  EXPECT_EQ(tile_colour(7), at(out, kM + 300, 155));
  EXPECT_EQ(tile_colour(7), at(out, kM + 330, 155));
  EXPECT_EQ(tile_colour(7), at(out, kW - 1, 155));
  // A single strip tile steps by its own width; a zero-width tile draws nothing (and ends).
  assets.tile_draws = {{7, 288, 150}};
  compose_panorama(state, assets, kM, {}, out);
  EXPECT_EQ(tile_colour(7), at(out, kW - 1, 155));
  // An empty sprite has zero width, so stepping by it would never advance; the strip draws nothing
  // instead.
  assets.tiles[7] = formats::Sprite{};
  compose_panorama(state, assets, kM, {}, out);
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, kW - 1, 155));
}

}  // namespace
}  // namespace vardoke::presentation
