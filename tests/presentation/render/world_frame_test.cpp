/*
 * Tests for composing the still world picture. They cover the process-wide cache of composed
 * backgrounds, with its least-recently-used eviction, its bypasses and its one-time verify report,
 * and the still layers: background fill, status band, mirror band, cave sign and upscaled picture.
 * The fixture clears that cache around each test, since its entries outlive a test, and composes
 * through a scale-2 canvas target.
 */
#include "presentation/render/world_frame.h"

#include <gtest/gtest.h>

#include "prepare/exe_install.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/render_fixtures.h"
#include "presentation/render/still_layers.h"

namespace vardoke::presentation {
namespace {

using testing::opaque;
using testing::px;
using testing::Px;

const std::string kNative = "native";

// Assets differ only in fill colour, so each fill value gives its own cache key.
LevelRenderAssets fill_assets(int fill) {
  LevelRenderAssets a;
  a.palette = testing::test_palette();
  a.fill_colour = fill;
  return a;
}

class BackgroundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_background_cache(); }
  // The cache and the verify hook are global; resetting both keeps one test's entries and hook out
  // of the next.
  void TearDown() override {
    clear_background_cache();
    set_bg_cache_verify({});
  }
  void compose(const LevelRenderAssets& a, FrameBuffer& canvas, const BackgroundHook& hook = {}) {
    RenderTarget t = make_canvas_target(canvas, 2, &cache_, &kNative);
    compose_world_frame(t, state_, a, false, hook);
  }
  // Uses the same scale and profile name as compose, so the key matches the entry compose stored.
  std::uint64_t key(const LevelRenderAssets& a) { return background_cache_key(state_, a, 2, kNative); }

  systems::SystemsState state_;
  enhance::HdAssetCache cache_;
};

TEST_F(BackgroundCacheTest, SevenBackgroundsDropTheLeastRecentlyUsed) {
  FrameBuffer canvas(640, 400);
  // Six different fills fill the cache; the last one shown, fill 5, covers the canvas out to (639,
  // 399).
  for (int fill = 0; fill < 6; ++fill) compose(fill_assets(fill), canvas);
  EXPECT_EQ(px(canvas, 639, 399), opaque(testing::test_palette()[5]));
  compose(fill_assets(0), canvas);  // a hit moves background 0 to the front
  EXPECT_EQ(px(canvas, 0, 0), opaque(testing::test_palette()[0]));
  compose(fill_assets(6), canvas);  // the seventh drops background 1, the least recently used
  EXPECT_NE(find_cached_background(key(fill_assets(0))), nullptr);
  EXPECT_EQ(find_cached_background(key(fill_assets(1))), nullptr);
  for (int fill = 2; fill <= 6; ++fill) EXPECT_NE(find_cached_background(key(fill_assets(fill))), nullptr) << fill;
}

TEST_F(BackgroundCacheTest, AHookOrAnotherSizeBypassesTheCache) {
  FrameBuffer wide(660, 400);
  // A 660-wide canvas still gets the fill out to column 659.
  compose(fill_assets(3), wide);
  EXPECT_EQ(px(wide, 659, 0), opaque(testing::test_palette()[3]));
  FrameBuffer canvas(640, 400);
  bool hooked = false;
  compose(fill_assets(3), canvas, [&](RenderTarget&) { hooked = true; });
  EXPECT_TRUE(hooked);
  // Neither the wide canvas nor the hooked call left an entry for fill 3.
  EXPECT_EQ(find_cached_background(key(fill_assets(3))), nullptr);
}

TEST_F(BackgroundCacheTest, VerifyReportsEachEntryOnceOnItsFirstReuse) {
  std::vector<std::pair<int, bool>> reports;
  set_bg_cache_verify([&](std::int32_t screen, bool ok) { reports.emplace_back(screen, ok); });
  state_.screen = 4;
  FrameBuffer canvas(640, 400);
  // The first call stores the entry and the second reuses it and reports. The third reuses an
  // entry already reported and stays silent.
  for (int i = 0; i < 3; ++i) compose(fill_assets(2), canvas);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::make_pair(4, true));
  EXPECT_EQ(bg_cache_verify_line(4, true), "bg-cache-verify: 320 screen 4 ok\n");
  compose(fill_assets(5), canvas);
  // Flipping one byte and clearing verified makes the next reuse check again and report a
  // mismatch.
  use_cached_background(key(fill_assets(5)))->rgba[0] ^= 1;
  use_cached_background(key(fill_assets(5)))->verified = false;
  compose(fill_assets(5), canvas);
  EXPECT_EQ(reports.back(), std::make_pair(4, false));
}

TEST(StillLayers, BackgroundFillAndStatusBand) {
  LevelRenderAssets a = fill_assets(40);  // outside the palette: black
  // 1280 * 2 bytes are two rows of 320 RGBA pixels; byte 4 * 5 + 3 is pixel 5's alpha and 4 * 5 +
  // 1 its green.
  a.status_band.assign(1280 * 2, 0);
  a.status_band[4 * 5 + 3] = 255;  // one opaque red-less pixel at (5, 0)
  a.status_band[4 * 5 + 1] = 200;
  FrameBuffer f;
  RenderTarget t = make_frame_target(f);
  systems::SystemsState s;
  draw_background(t, s, a);
  EXPECT_EQ(px(f, 0, 0), (Px{0, 0, 0, 255}));
  EXPECT_EQ(px(f, 5, 0), (Px{0, 200, 0, 255}));

  a.has_background = true;
  a.background.width = 320;
  a.background.height = 200;
  a.background.palette = testing::test_palette();
  a.background.pixels.assign(320 + 10, 7);  // one row and a bit: the rest shows black
  draw_background(t, s, a);
  EXPECT_EQ(px(f, 319, 0), opaque(a.background.palette[7]));
  EXPECT_EQ(px(f, 9, 1), opaque(a.background.palette[7]));
  EXPECT_EQ(px(f, 10, 1), (Px{0, 0, 0, 255}));
  EXPECT_EQ(px(f, 5, 0), opaque(a.background.palette[7]));  // band only in caves with a picture
  s.cave_flag = 1;
  draw_background(t, s, a);
  EXPECT_EQ(px(f, 5, 0), (Px{0, 200, 0, 255}));
}

TEST(StillLayers, MirrorBandAtTwiceCopiesRows35To18OntoRows0To17) {
  LevelRenderAssets a;
  a.mirror_top_band = true;
  a.has_background = true;
  FrameBuffer f(4, 40);
  // A 4-pixel row is 16 bytes, so y * 16 is the red byte of column 0 in row y, and it holds y.
  for (int y = 0; y < 40; ++y) f.rgba[static_cast<std::size_t>(y) * 16] = static_cast<std::uint8_t>(y);
  RenderTarget t = make_canvas_target(f, 2, nullptr, nullptr);
  draw_mirror_band(t, a);
  // Row i ends up holding 35 - i, while row 18 keeps its own value.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(px(f, 0, i).r, 35 - i) << i;
  EXPECT_EQ(px(f, 0, 18).r, 18);
}

TEST(StillLayers, CaveSignNeedsMoreThan142Sprites) {
  // Sets the global width entry for cave 3, which cave_index selects below.
  prepare::cave_widths[3] = 200;
  LevelRenderAssets a = fill_assets(0);
  a.sprites.assign(142, testing::solid_sprite(1, 1, 9));
  systems::SystemsState s;
  s.cave_flag = 1;
  s.cave_index = 3;
  s.entities.resize(1);
  s.entities[0].type = static_cast<std::uint8_t>(core::EntityType::CaveSign);
  FrameBuffer f;
  RenderTarget t = make_frame_target(f);
  draw_tile_draws(t, s, a);
  // With exactly 142 sprites nothing is drawn at (177, 115); one more sprite makes the sign appear
  // there in palette colour 9.
  EXPECT_EQ(px(f, 177, 115), Px{});
  a.sprites.push_back(testing::solid_sprite(1, 1, 9));
  draw_tile_draws(t, s, a);
  EXPECT_EQ(px(f, 177, 115), opaque(a.palette[9]));
}

TEST(StillLayers, HdBackgroundIsTheUpscaledPicture) {
  LevelRenderAssets a;
  a.has_background = true;
  a.background.width = 320;
  a.background.height = 200;
  a.background.palette = testing::test_palette();
  a.background.pixels.assign(64000, 0);
  a.background.pixels[320 * 3 + 4] = 6;
  FrameBuffer canvas(640, 400);
  enhance::HdAssetCache cache;
  RenderTarget t = make_canvas_target(canvas, 2, &cache, &kNative);
  draw_background(t, systems::SystemsState{}, a);
  // Source pixel (4, 3) covers canvas columns 8 to 9 and rows 6 to 7 at scale 2, so (9, 7) shows
  // colour 6 and (10, 7) is back to colour 0.
  EXPECT_EQ(px(canvas, 9, 7), opaque(a.background.palette[6]));
  EXPECT_EQ(px(canvas, 10, 7), opaque(a.background.palette[0]));
}

}  // namespace
}  // namespace vardoke::presentation
