/*
 * Tests RenderTarget drawing into a FrameBuffer. make_frame_target draws at native scale;
 * make_canvas_target scales by a factor and keeps decoded, upscaled sprites in an HdAssetCache
 * keyed by sprite_identity_key. The tests cover clipping to the picture and the clip fields, a
 * draw log of placements, alpha blending, rounding of fractional positions, mirroring, missing
 * palette entries, hollow sprites and extreme positions and sizes.
 */
#include "presentation/render/render_target.h"

#include <gtest/gtest.h>

#include "presentation/render/render_fixtures.h"
#include "presentation/render/sprite_pixels.h"

namespace vardoke::presentation {
namespace {

using testing::opaque;
using testing::px;
using testing::Px;

// Profile name handed by pointer to canvas targets and identity keys.
const std::string kNative = "native";

// A w x h image whose pixels are all the given RGBA colour.
enhance::HdImage image_of(int w, int h, Px colour) {
  enhance::HdImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
  return img;
}

TEST(RenderTarget, BlitClipsAtThePictureAndTheClipLimits) {
  FrameBuffer f(20, 10);
  RenderTarget t = make_frame_target(f);
  std::vector<DrawLogEntry> log;
  t.draw_log = &log;
  const auto img = image_of(4, 3, {9, 8, 7, 255});
  // A 4x3 image at x = -2 keeps only columns 0 and 1; the entry holds the tag, the position, then
  // the clipped left, top, right and bottom with right and bottom exclusive: 0, 1, 2, 4.
  t.blit_image(img, -2, 1, 5);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], (DrawLogEntry{5, -2, 1, 0, 1, 2, 4}));
  EXPECT_EQ(px(f, 1, 1), (Px{9, 8, 7, 255}));
  // Column 2 is past the image, and an untouched FrameBuffer pixel stays zero.
  EXPECT_EQ(px(f, 2, 1), Px{});
  t.clip_right = 10;
  t.blit_image(img, 10, 0, 6);  // wholly right of clip_right: neither drawn nor logged
  EXPECT_EQ(log.size(), 1u);
  t.clip_left = 5;
  t.clip_bottom = 2;
  t.blit_image(img, 3, 0, 7);
  // clip_left 5 and clip_bottom 2 cut x 3..7 to 5..7 and y 0..3 to 0..2.
  EXPECT_EQ(log.back(), (DrawLogEntry{7, 3, 0, 5, 0, 7, 2}));
  EXPECT_EQ(px(f, 4, 0), Px{});
  EXPECT_EQ(px(f, 5, 0).a, 255);
  EXPECT_EQ(px(f, 5, 2), Px{});
}

TEST(RenderTarget, LogOnlyRecordsWithoutDrawingAndEmptyPlacementsAreNotLogged) {
  FrameBuffer f(20, 10);
  RenderTarget t = make_frame_target(f);
  std::vector<DrawLogEntry> log;
  t.draw_log = &log;
  t.log_only = true;
  t.blit_image(image_of(4, 4, {1, 2, 3, 255}), 2, 2, 1);
  // y = 30 is below the 10-row frame, so nothing is placed and nothing is logged.
  t.blit_image(image_of(4, 4, {1, 2, 3, 255}), 2, 30, 2);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].tag, 1u);
  // With log_only the frame still equals a fresh one.
  EXPECT_EQ(f.rgba, FrameBuffer(20, 10).rgba);
}

TEST(RenderTarget, OverlappingClipRectanglesBlendTwice) {
  FrameBuffer f(8, 1);
  RenderTarget t = make_frame_target(f);
  // The rectangles [0, 3) and [2, 5) overlap at column 2, which is blended once for each; columns
  // 5 and beyond lie outside both.
  const std::vector<PixelRect> rects = {{0, 0, 3, 1}, {2, 0, 5, 1}};
  t.clip_rects = &rects;
  t.blit_image(image_of(8, 1, {255, 255, 255, 128}), 0, 0, 0);
  EXPECT_EQ(px(f, 0, 0), (Px{128, 128, 128, 255}));  // 128 * 255 / 255
  EXPECT_EQ(px(f, 2, 0), (Px{191, 191, 191, 255}));  // (128 * 255 + 127 * 128) / 255
  EXPECT_EQ(px(f, 5, 0), Px{});
}

TEST(RenderTarget, BlendingTruncatesAndSkipsTransparentSource) {
  FrameBuffer f(2, 1);
  for (std::size_t i = 0; i < f.rgba.size(); ++i) f.rgba[i] = 100;
  RenderTarget t = make_frame_target(f);
  enhance::HdImage img = image_of(2, 1, {200, 0, 255, 77});
  // Byte 7 is the second pixel's alpha; with 0 that pixel is skipped and even the destination
  // alpha of 100 stays.
  img.rgba[7] = 0;
  t.blit_image(img, 0, 0, 0);
  // Division truncates: red (77 * 200 + 17800) / 255 = 130.2, green 17800 / 255 = 69.8, blue 37435
  // / 255 = 146.8, giving 130, 69 and 146.
  EXPECT_EQ(px(f, 0, 0), (Px{130, 69, 146, 255}));  // (77 * s + 178 * 100) / 255
  EXPECT_EQ(px(f, 1, 0), (Px{100, 100, 100, 100}));
}

TEST(RenderTarget, HalvesRoundAwayFromZeroOnBothPaths) {
  const auto palette = testing::test_palette();
  const auto dot = testing::solid_sprite(1, 1, 3);
  struct Case {
    float x;
    int column;
  } cases[] = {{0.5f, 1}, {-0.5f, -1}, {1.49f, 1}};
  for (const Case& c : cases) {
    FrameBuffer f(4, 1);
    RenderTarget t = make_frame_target(f);
    // Column -1 lands at 0, so the -0.5 case can be seen.
    t.x_offset = 1;  // makes column -1 visible as column 0
    t.draw_sprite(dot, palette, c.x, 0, false);
    EXPECT_EQ(px(f, c.column + 1, 0), opaque(palette[3])) << c.x;
  }
}

TEST(RenderTarget, NativeSpritesMirrorAndShowMissingPaletteEntriesAsMagenta) {
  const auto palette = testing::test_palette(10);
  // The third pixel uses index 12, beyond the 10-entry palette.
  const auto s = testing::make_sprite(3, 1, {0x101, 0, 0x10C});
  FrameBuffer f(3, 2);
  RenderTarget t = make_frame_target(f);
  t.draw_sprite(s, palette, 0, 0, false);
  // Mirrored, row 1 holds the same pixels in reverse order.
  t.draw_sprite(s, palette, 0, 1, true);
  EXPECT_EQ(px(f, 0, 0), opaque(palette[1]));
  EXPECT_EQ(px(f, 1, 0), Px{});
  EXPECT_EQ(px(f, 2, 0), (Px{255, 0, 255, 255}));
  EXPECT_EQ(px(f, 0, 1), (Px{255, 0, 255, 255}));
  EXPECT_EQ(px(f, 2, 1), opaque(palette[1]));
}

TEST(RenderTarget, HdSpritesComeFromTheCacheAndHonourClipLeft) {
  const auto palette = testing::test_palette();
  const auto s = testing::solid_sprite(4, 2, 5);
  FrameBuffer f(40, 20);
  enhance::HdAssetCache cache;
  RenderTarget t = make_canvas_target(f, 2, &cache, &kNative);
  // At scale 2 the 4x2 sprite at x = -1 covers columns -2..5 and rows 0..3, so column 6 stays
  // empty.
  t.draw_sprite(s, palette, -1, 0, false);
  EXPECT_EQ(px(f, 0, 0), opaque(palette[5]));
  EXPECT_EQ(px(f, 5, 3), opaque(palette[5]));
  EXPECT_EQ(px(f, 6, 0), Px{});
  ASSERT_EQ(cache.sprite_keys.size(), 1u);
  // A memo hit blits the stored image without decoding the sprite again.
  enhance::HdImage& stored = cache.images.at(cache.sprite_keys.begin()->second);
  for (std::size_t i = 0; i < stored.rgba.size(); i += 4) stored.rgba[i] = 1;
  t.clip_left = 14;
  // x = 6 starts at column 12; clip_left 14 drops columns 12 and 13.
  t.draw_sprite(s, palette, 6, 0, false);
  EXPECT_EQ(px(f, 13, 0), Px{});
  EXPECT_EQ(px(f, 14, 0).r, 1);
}

TEST(RenderTarget, IdentityKeysSeparateVariantsScalesProfilesAndShortPalettes) {
  const auto s = testing::make_sprite(2, 1, {0x101, 0x102});
  const auto p16 = testing::test_palette(16);
  auto p17 = p16;
  p17.push_back({1, 1, 1});
  const auto p10 = testing::test_palette(10);
  auto p10white = p10;
  p10white.resize(16, formats::Rgb{255, 255, 255});
  const std::string xbrz = "xbrz";
  // The final argument of sprite_identity_key is fixed at 1 here and changed to 0 below.
  const auto key = [&](const std::vector<formats::Rgb>& p, SpriteVariant v, int scale, const std::string* prof) {
    return sprite_identity_key(s, p, v, scale, prof, 1);
  };
  const std::uint64_t base = key(p16, SpriteVariant::Plain, 2, &kNative);
  // Entries past the sixteenth do not change the key.
  EXPECT_EQ(base, key(p17, SpriteVariant::Plain, 2, &kNative));
  EXPECT_NE(base, key(p16, SpriteVariant::Mirrored, 2, &kNative));
  EXPECT_NE(base, key(p16, SpriteVariant::Plain, 3, &kNative));
  EXPECT_NE(base, key(p16, SpriteVariant::Plain, 2, &xbrz));
  // A 10-entry palette keys differently from the same palette padded to 16 with white.
  EXPECT_NE(key(p10, SpriteVariant::Plain, 2, &kNative), key(p10white, SpriteVariant::Plain, 2, &kNative));
  EXPECT_NE(base, sprite_identity_key(s, p16, SpriteVariant::Plain, 2, &kNative, 0));

  FrameBuffer f(20, 10);
  enhance::HdAssetCache cache;
  RenderTarget t = make_canvas_target(f, 2, &cache, &kNative);
  t.draw_sprite(s, p16, 0, 0, false);
  t.draw_sprite(s, p16, 0, 0, true);
  // Plain and mirrored draws each store their own key and image.
  EXPECT_EQ(cache.sprite_keys.size(), 2u);
  EXPECT_EQ(cache.images.size(), 2u);
}

TEST(SpritePixels, DominantColourCountsOpaqueIndicesBelowSixteen) {
  // Indices 16 and 17 are not counted, so nothing is counted and the result is 0.
  EXPECT_EQ(dominant_colour_index(std::vector<std::uint16_t>{0x110, 0x111, 0x111}), 0);
  // The two 0x003 pixels lack the 0x100 opaque bit, so 15 with two pixels wins.
  EXPECT_EQ(dominant_colour_index(std::vector<std::uint16_t>{0x107, 0x103, 0x003, 0x003, 0x10F, 0x10F}), 15);
  // One pixel each: the tie goes to the lower index, 4.
  EXPECT_EQ(dominant_colour_index(std::vector<std::uint16_t>{0x109, 0x104}), 4);
  EXPECT_EQ(dominant_colour_index(std::vector<std::uint16_t>{}), 0);
}

TEST(RenderTarget, HollowSpritesLeaveOutTheirDominantColour) {
  const auto palette = testing::test_palette();
  // Index 2 covers two pixels and is dominant, so only the index 9 pixel is drawn.
  const auto s = testing::make_sprite(3, 1, {0x102, 0x102, 0x109});
  FrameBuffer f(3, 1);
  RenderTarget t = make_frame_target(f);
  t.draw_sprite_hollow(s, palette, 0, 0);
  EXPECT_EQ(px(f, 0, 0), Px{});
  EXPECT_EQ(px(f, 2, 0), opaque(palette[9]));

  // Left-out pixels keep their palette colour with alpha 0; byte 11 is the third pixel's alpha.
  const auto rgba = hollow_sprite_rgba(s, palette, 2);
  EXPECT_EQ((Px{rgba[0], rgba[1], rgba[2], rgba[3]}), (Px{palette[2].r, palette[2].g, palette[2].b, 0}));
  EXPECT_EQ(rgba[11], 255);

  FrameBuffer hd(6, 2);
  enhance::HdAssetCache cache;
  RenderTarget th = make_canvas_target(hd, 2, &cache, &kNative);
  th.draw_sprite_hollow(s, palette, 0, 0);
  EXPECT_EQ(px(hd, 0, 0), Px{});
  // At scale 2 the third pixel covers columns 4 and 5 of both rows.
  EXPECT_EQ(px(hd, 5, 1), opaque(palette[9]));
}

TEST(RenderTarget, FarPositionsAndHugeSpritesStaySafe) {
  const auto palette = testing::test_palette();
  FrameBuffer f(60, 30);
  enhance::HdAssetCache cache;
  RenderTarget t = make_canvas_target(f, 6, &cache, &kNative);
  const auto dot = testing::solid_sprite(2, 2, 1);
  // Positions of plus and minus 2^30 draw nothing.
  for (float v : {1073741824.0f, -1073741824.0f}) t.draw_sprite(dot, palette, v, v, false);
  EXPECT_EQ(f.rgba, FrameBuffer(60, 30).rgba);
  const std::size_t images = cache.images.size();
  // A sprite larger than a screen is drawn natively and never upscaled.
  formats::Sprite huge;
  huge.width = 400;
  huge.height = 1;
  huge.data.assign(5 * 50, 0xFF);
  t.draw_sprite(huge, palette, 0, 0, false);
  EXPECT_EQ(cache.images.size(), images);
  // With every data byte 0xFF, column 59 shows palette entry 15.
  EXPECT_EQ(px(f, 59, 0), opaque(palette[15]));
}

TEST(RenderTarget, DrawSpriteNativeUsesAWholeFrameTarget) {
  const auto palette = testing::test_palette();
  FrameBuffer f;
  // Only the sprite's top-left pixel lies inside the 320x200 frame.
  draw_sprite_native(f, testing::solid_sprite(2, 2, 4), palette, 319, 199);
  EXPECT_EQ(px(f, 319, 199), opaque(palette[4]));
  // One pixel decodes to its palette colour followed by alpha 255.
  EXPECT_EQ(decode_sprite_rgba(testing::solid_sprite(1, 1, 4), palette, false),
            (std::vector<std::uint8_t>{palette[4].r, palette[4].g, palette[4].b, 255}));
}

}  // namespace
}  // namespace vardoke::presentation
