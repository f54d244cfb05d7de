// Content keys, the cache's sharing of entries, bleeding of transparent pixels and source alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "enhance/hd_profile_ids.h"
#include "enhance/nearest_scale.h"
#include "enhance/upscale.h"
#include "enhance/upscale_stats.h"
#include "pixel_words.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using test::bytes_of;
using test::Words;
using test::words_of;
using testkit::rgba_word;

constexpr std::uint32_t kClear = 0;
const std::uint32_t kRed = rgba_word(200, 20, 20);
const std::uint32_t kBlue = rgba_word(20, 20, 200);

// A 6 × 5 sprite: a transparent border around a two-colour body.
Words bordered_sprite() {
  Words w(30, kClear);
  for (int y = 1; y < 4; ++y) {
    for (int x = 1; x < 5; ++x) w[static_cast<std::size_t>(y * 6 + x)] = x < 3 ? kRed : kBlue;
  }
  return w;
}

std::vector<std::uint8_t> alpha_of(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> a;
  for (std::size_t i = 3; i < rgba.size(); i += 4) a.push_back(rgba[i]);
  return a;
}

TEST(HdCacheKey, WorkedValues) {
  EXPECT_EQ(hd_cache_key({1, 2, 3, 4}, 1, 1, 2, "xbrz", true), 9643610038123833041ull);
  EXPECT_EQ(hd_cache_key({}, 0, 0, 1, "", false), 12411622248166469381ull);
}

TEST(HdCacheKey, EveryInputCounts) {
  const std::vector<std::uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::uint64_t base = hd_cache_key(px, 2, 1, 2, "smooth", true);
  EXPECT_EQ(hd_cache_key(px, 2, 1, 2, "smooth", true), base);
  EXPECT_NE(hd_cache_key({1, 2, 3, 4, 5, 6, 7, 9}, 2, 1, 2, "smooth", true), base);
  EXPECT_NE(hd_cache_key(px, 1, 2, 2, "smooth", true), base);
  EXPECT_NE(hd_cache_key(px, 2, 1, 3, "smooth", true), base);
  EXPECT_NE(hd_cache_key(px, 2, 1, 2, "eagle", true), base);
  EXPECT_NE(hd_cache_key(px, 2, 1, 2, "smooth", false), base);
  // Profile bytes are folded in as signed values: a byte above 127 still changes the key.
  EXPECT_NE(hd_cache_key(px, 2, 1, 2, "smooth\xC3", true), hd_cache_key(px, 2, 1, 2, "smooth\x43", true));
}

TEST(HdAssetCache, EqualInputsShareOneEntry) {
  HdAssetCache cache;
  const auto px = bytes_of(bordered_sprite());
  const std::uint64_t key = hd_cache_key(px, 6, 5, 2, "smooth", true);
  const HdImage& a = cache.get(key, px, 6, 5, 2, "smooth", true);
  const HdImage& b = cache.get(key, px, 6, 5, 2, "smooth", true);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(cache.images.size(), 1u);
  EXPECT_EQ(a.width, 12);
  EXPECT_EQ(a.height, 10);

  // A change of any one input gives a new key and a new entry.
  auto other = px;
  other[5] ^= 1;
  cache.get(hd_cache_key(other, 6, 5, 2, "smooth", true), other, 6, 5, 2, "smooth", true);
  cache.get(hd_cache_key(px, 6, 5, 3, "smooth", true), px, 6, 5, 3, "smooth", true);
  cache.get(hd_cache_key(px, 6, 5, 2, "eagle", true), px, 6, 5, 2, "eagle", true);
  cache.get(hd_cache_key(px, 6, 5, 2, "smooth", false), px, 6, 5, 2, "smooth", false);
  cache.get(hd_cache_key(px, 5, 6, 2, "smooth", true), px, 5, 6, 2, "smooth", true);
  EXPECT_EQ(cache.images.size(), 6u);
  EXPECT_EQ(&cache.get(key, px, 6, 5, 2, "smooth", true), &a);  // still the first entry
}

TEST(HdAssetCache, OpaquePicturesKeepTheScalersAlpha) {
  const testkit::RgbaPicture p = testkit::random_picture(
      11, 9, {rgba_word(0, 0, 0, 255), rgba_word(250, 250, 250, 255), rgba_word(200, 40, 40, 90)}, 3, true);
  for (const std::string& id : hd_profile_ids()) {
    for (bool bleed : {true, false}) {
      const HdImage img = HdAssetCache::make(0, p.rgba, 11, 9, 3, id, bleed);
      EXPECT_EQ(img.rgba, upscale_rgba(p.rgba, 11, 9, 3, id)) << id;
    }
  }
}

TEST(HdAssetCache, BleedFillsTransparentPixelsFromTheirFirstOpaqueNeighbour) {
  // Row: clear, red, clear, clear, blue. Left, right, up, down is the order of preference.
  const Words in = {kClear, kRed, kClear, kClear, kBlue,  //
                    kClear, kClear, kClear, kClear, kClear};
  const Words out = words_of(bleed_transparent_rgb(bytes_of(in), 5, 2));
  const std::uint32_t red_clear = kRed & 0x00FFFFFFu;
  const std::uint32_t blue_clear = kBlue & 0x00FFFFFFu;
  const Words expected = {red_clear, kRed, red_clear, blue_clear, kBlue,  //
                          kClear,    red_clear, kClear, kClear, blue_clear};
  EXPECT_EQ(out, expected);
}

TEST(HdAssetCache, SmoothWithBleedRestoresTheSourceAlpha) {
  const auto px = bytes_of(bordered_sprite());
  const HdImage img = HdAssetCache::make(0, px, 6, 5, 2, "smooth", true);
  EXPECT_EQ(alpha_of(img.rgba), alpha_of(nearest_scale(px, 6, 5, 2)));
  // The colours the scaler saw were bled: the result equals Scale2x of the bled picture, alpha aside.
  auto scaled = upscale_rgba(bleed_transparent_rgb(px, 6, 5), 6, 5, 2, "smooth");
  const auto alpha = alpha_of(nearest_scale(px, 6, 5, 2));
  for (std::size_t i = 0; i < alpha.size(); ++i) scaled[i * 4 + 3] = alpha[i];
  EXPECT_EQ(img.rgba, scaled);
  // The transparent pixel left of the red body entered the scaler red.
  const Words bled = words_of(bleed_transparent_rgb(px, 6, 5));
  EXPECT_EQ(bled[6], kRed & 0x00FFFFFFu);
  EXPECT_EQ(bled[11], kBlue & 0x00FFFFFFu);
}

TEST(HdAssetCache, WithoutBleedNoColourIsCopiedButAlphaIsRestored) {
  const auto px = bytes_of(bordered_sprite());
  for (const char* id : {"native", "retro", "smooth", "eagle", "mmpx"}) {
    const HdImage img = HdAssetCache::make(0, px, 6, 5, 4, id, false);
    auto expected = upscale_rgba(px, 6, 5, 4, id);
    const auto alpha = alpha_of(nearest_scale(px, 6, 5, 4));
    for (std::size_t i = 0; i < alpha.size(); ++i) expected[i * 4 + 3] = alpha[i];
    EXPECT_EQ(img.rgba, expected) << id;
  }
  for (const char* id : {"xbrz", "omniscale"}) {  // alpha is the scaler's own
    EXPECT_EQ(HdAssetCache::make(0, px, 6, 5, 4, id, false).rgba, upscale_rgba(px, 6, 5, 4, id)) << id;
    EXPECT_EQ(HdAssetCache::make(0, px, 6, 5, 4, id, true).rgba,
              upscale_rgba(bleed_transparent_rgb(px, 6, 5), 6, 5, 4, id))
        << id;
  }
}

TEST(HdAssetCache, ScaleOneStoresAPlainCopy) {
  HdAssetCache cache;
  const auto px = bytes_of(bordered_sprite());
  const HdImage& img = cache.get(7, px, 6, 5, 1, "xbrz", true);
  EXPECT_EQ(img.rgba, px);
  EXPECT_EQ(img.width, 6);
  EXPECT_EQ(img.height, 5);
}

TEST(HdAssetCache, GetFrameGivesWhatGetGivesWithWidth320AndBleedButKeepsItApart) {
  const testkit::RgbaPicture bg = testkit::synthetic_scene(320, 200);
  HdAssetCache cache;
  const HdImage frame = cache.get_frame(bg.rgba, 200, 2, "smooth");
  const std::uint64_t key = hd_cache_key(bg.rgba, 320, 200, 2, "smooth", true);
  EXPECT_TRUE(cache.images.empty());
  EXPECT_EQ(cache.get(key, bg.rgba, 320, 200, 2, "smooth", true).rgba, frame.rgba);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 400);
  EXPECT_EQ(cache.frame_count(), 1u);
}

TEST(HdAssetCache, FramesBeyondTheByteCapLeaveLeastRecentlyUsedFirst) {
  const std::size_t frame_bytes = 640 * 40 * 4;  // 320 x 20 at scale 2
  std::vector<testkit::RgbaPicture> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(testkit::random_picture(320, 20, {rgba_word(1, 2, 3), kRed}, 7 + i, true));
  HdAssetCache cache;
  cache.frame_byte_cap = 3 * frame_bytes;
  const auto request = [&](int i) { return cache.get_frame(frames[static_cast<std::size_t>(i)].rgba, 20, 2, "smooth").rgba; };
  for (int i = 0; i < 3; ++i) request(i);
  request(0);  // frame 1 is now the least recently used
  const std::uint32_t calls_before = upscale_calls.load();
  EXPECT_EQ(request(3), upscale_rgba(frames[3].rgba, 320, 20, 2, "smooth"));
  EXPECT_EQ(cache.frame_count(), 3u);
  EXPECT_EQ(cache.frame_bytes(), 3 * frame_bytes);
  const std::uint32_t calls_after_new = upscale_calls.load();
  request(0);
  request(2);
  request(3);
  EXPECT_EQ(upscale_calls.load(), calls_after_new) << "kept frames are not upscaled again";
  EXPECT_GT(calls_after_new, calls_before);
  request(1);  // left, so made again
  EXPECT_EQ(upscale_calls.load(), calls_after_new + 1);
  // A cap below one frame still keeps the frame just made.
  cache.frame_byte_cap = 1;
  EXPECT_EQ(cache.get_frame(frames[2].rgba, 20, 3, "smooth").rgba, upscale_rgba(frames[2].rgba, 320, 20, 3, "smooth"));
  EXPECT_EQ(cache.frame_count(), 1u);
  cache.clear();
  EXPECT_EQ(cache.frame_count(), 0u);
  EXPECT_EQ(cache.frame_bytes(), 0u);
}

// Whatever a level draws, the kept pictures stay within the byte cap and the passing ones within
// theirs; every picture handed out is the upscale of what was asked for.
TEST(HdAssetCache, KeepsPicturesWithinItsByteCapAndUpscalesTheRestWhenDrawn) {
  const std::size_t one = HdAssetCache::upscaled_bytes(6, 5, 2);
  ASSERT_EQ(one, 12u * 10u * 4u);
  std::vector<std::vector<std::uint8_t>> pictures;
  for (int i = 0; i < 7; ++i) {
    auto px = bytes_of(bordered_sprite());
    px[static_cast<std::size_t>(4 * (7 + i))] ^= 0x40;  // one body pixel differs
    pictures.push_back(px);
  }
  const auto key = [&](int i) { return hd_cache_key(pictures[static_cast<std::size_t>(i)], 6, 5, 2, "smooth", true); };
  HdAssetCache cache;
  cache.byte_cap = 3 * one + one / 2;
  cache.passing_byte_cap = 2 * one;
  const auto request = [&](int i) -> const HdImage& {
    return cache.get(key(i), pictures[static_cast<std::size_t>(i)], 6, 5, 2, "smooth", true);
  };
  for (int i = 0; i < 7; ++i) {
    const auto& px = pictures[static_cast<std::size_t>(i)];
    EXPECT_EQ(request(i).rgba, HdAssetCache::make(key(i), px, 6, 5, 2, "smooth", true).rgba) << i;
    EXPECT_LE(cache.bytes(), cache.byte_cap);
    EXPECT_LE(cache.passing_bytes(), cache.passing_byte_cap);
  }
  EXPECT_EQ(cache.images.size(), 3u);  // the first three, for the cache's life
  EXPECT_EQ(cache.bytes(), 3 * one);
  EXPECT_EQ(cache.passing_count(), 2u);  // the last two drawn
  const std::uint32_t calls = upscale_calls.load();
  const HdImage* kept = &request(0);
  EXPECT_EQ(kept, &cache.images.at(key(0)));
  request(5);
  request(6);
  EXPECT_EQ(upscale_calls.load(), calls) << "kept and recent passing pictures are not upscaled again";
  request(3);  // left the passing set, so made again
  EXPECT_EQ(upscale_calls.load(), calls + 1);
  EXPECT_EQ(cache.passing_count(), 2u);

  // keep takes a new key that fits, and nothing else.
  HdImage small{std::vector<std::uint8_t>(one / 2), 1, 1};
  EXPECT_FALSE(cache.keep(key(0), small));
  EXPECT_TRUE(cache.keep(42, small));
  EXPECT_EQ(cache.bytes(), cache.byte_cap);
  EXPECT_FALSE(cache.keep(43, HdImage{std::vector<std::uint8_t>(1), 1, 1}));
  EXPECT_FALSE(cache.fits(1));

  // A passing cap below one picture still hands out the picture just made.
  cache.passing_byte_cap = 1;
  EXPECT_EQ(request(4).width, 12);
  EXPECT_EQ(cache.passing_count(), 1u);
  cache.clear();
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_EQ(cache.passing_count(), 0u);
  EXPECT_EQ(cache.passing_bytes(), 0u);
}

TEST(HdAssetCache, UnknownProfileStoresNothing) {
  HdAssetCache cache;
  const auto px = bytes_of(bordered_sprite());
  EXPECT_THROW(cache.get(1, px, 6, 5, 2, "bogus", true), std::invalid_argument);
  EXPECT_TRUE(cache.images.empty());
}

TEST(HdAssetCache, ShortPixelDataIsRejected) {
  EXPECT_THROW(HdAssetCache::make(0, std::vector<std::uint8_t>(10), 2, 2, 2, "smooth", true), std::invalid_argument);
  EXPECT_THROW(HdAssetCache::make(0, std::vector<std::uint8_t>(10), 2, 2, 1, "smooth", true), std::invalid_argument);
  EXPECT_THROW(bleed_transparent_rgb(std::vector<std::uint8_t>(10), 2, 2), std::invalid_argument);
}

TEST(HdAssetCache, ClearForgetsImagesAndSpriteKeys) {
  HdAssetCache cache;
  cache.images[1] = HdImage{};
  cache.sprite_keys[2] = 3;
  HdAssetCache moved = std::move(cache);
  EXPECT_EQ(moved.size(), 1u);
  moved.clear();
  EXPECT_EQ(moved.size(), 0u);
  EXPECT_TRUE(moved.sprite_keys.empty());
}

}  // namespace
}  // namespace vardoke::enhance
