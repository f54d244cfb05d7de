// Filling a level's HD cache with every distinct sprite picture before the first frame.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "enhance/sprite_warming.h"
#include "enhance/upscale_pool.h"
#include "support/mat_writer.h"

namespace vardoke::enhance {
namespace {

using formats::Rgb;
using formats::Sprite;

// The opaque bit is ORed with a colour index to make each visible pixel word in the sprites below;
// kClear carries neither the bit nor a colour, so it marks an empty pixel.
constexpr std::uint16_t kOpaque = 0x100;
constexpr std::uint16_t kClear = 0;

// A colour sprite from pixels (bit 8 set = opaque, low four bits the colour index).
Sprite make_sprite(std::uint16_t w, std::uint16_t h, std::vector<std::uint16_t> pixels) {
  // The pixel words become the sprite's plane data through the test kit. The Sprite itself keeps
  // only its width, its height and those planes.
  testkit::MatSprite m{w, h, std::move(pixels), false};
  Sprite s;
  s.width = w;
  s.height = h;
  s.data = testkit::mat_sprite_planes(m);
  return s;
}

// A 3 × 2 sprite that is not symmetric: colours 1, 2, clear / 3, 3, 3.
Sprite lopsided(std::uint16_t a = 1) {
  // The first pixel's colour is a parameter, so lopsided(4) differs from lopsided() in one pixel
  // and gets cache entries of its own. The cast is needed because kOpaque | a is an int that is
  // not a constant, and a braced list may not narrow it silently.
  return make_sprite(3, 2, {static_cast<std::uint16_t>(kOpaque | a), kOpaque | 2, kClear, kOpaque | 3, kOpaque | 3,
                            kOpaque | 3});
}

// Its mirror equals itself, so both orientations give the same RGBA bytes and one cache key; the
// warm-up upscales it once.
Sprite symmetric() { return make_sprite(3, 1, {kOpaque | 1, kOpaque | 2, kOpaque | 1}); }

// Five entries, so only indices 0 to 4 are real colours; the indices 5, 6, 9 and 12 used below
// fall past the end and decode as magenta.
const std::vector<Rgb> kPalette = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {90, 90, 90}};

// Keeps parallel_rows_enabled as the test found it.
struct RowsSwitchGuard {
  // The switch is read when the guard is built at the top of a test. The destructor writes it back
  // even when an ASSERT leaves the test early.
  bool saved = parallel_rows_enabled.load();
  ~RowsSwitchGuard() { parallel_rows_enabled = saved; }
};

TEST(SpriteRgba, DecodesPaletteColoursMagentaAndMirror) {
  const Sprite s = make_sprite(3, 1, {kOpaque | 1, kClear, kOpaque | 9});
  // Pixel 0, colour 1, gives 200,0,0,255; the clear pixel gives four zeros; colour 9 lies beyond
  // the palette and gives magenta, 255,0,255,255. The mirrored row is the same three pixels in
  // reverse order.
  const std::vector<std::uint8_t> plain = {200, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255};
  const std::vector<std::uint8_t> mirrored = {255, 0, 255, 255, 0, 0, 0, 0, 200, 0, 0, 255};
  EXPECT_EQ(sprite_rgba(s, kPalette, false), plain);
  EXPECT_EQ(sprite_rgba(s, kPalette, true), mirrored);
}

TEST(SpriteWarming, CountsDistinctUpscalesAndNothingTheSecondTime) {
  RowsSwitchGuard guard;
  HdAssetCache cache;
  const std::vector<Sprite> sheet = {lopsided(), symmetric(), lopsided(), Sprite{}, lopsided(4)};
  // lopsided ×2 orientations, symmetric once, the duplicate adds nothing, the empty sprite is skipped,
  // lopsided(4) ×2.
  EXPECT_EQ(warm_hd_sprite_cache(cache, sheet, kPalette, 2, "smooth"), 5u);
  // The cache started empty, so its size equals the count the warm-up returned.
  EXPECT_EQ(cache.images.size(), 5u);
  // Every key is already present, so the second run upscales nothing.
  EXPECT_EQ(warm_hd_sprite_cache(cache, sheet, kPalette, 2, "smooth"), 0u);
  // Every entry is what the sprite drawing would find under its key.
  for (bool mirrored : {false, true}) {
    const auto rgba = sprite_rgba(sheet[0], kPalette, mirrored);
    // These are the arguments drawing uses, so the test fails if the warm-up keys its images any
    // other way.
    const std::uint64_t key = hd_cache_key(rgba, 3, 2, 2, "smooth", true);
    ASSERT_EQ(cache.images.count(key), 1u);
    EXPECT_EQ(cache.images.at(key).rgba, HdAssetCache::make(key, rgba, 3, 2, 2, "smooth", true).rgba);
  }
  // The warm-up changes the row switch while it runs and must leave it as it found it.
  EXPECT_TRUE(guard.saved == parallel_rows_enabled.load());
}

TEST(SpriteWarming, SkipsPicturesTheCacheHolds) {
  RowsSwitchGuard guard;
  HdAssetCache cache;
  const auto rgba = sprite_rgba(lopsided(), kPalette, false);
  const std::uint64_t key = hd_cache_key(rgba, 3, 2, 3, "xbrz", true);
  cache.images[key] = HdImage{{1, 2, 3, 4}, 1, 1};
  EXPECT_EQ(warm_hd_sprite_cache(cache, {lopsided()}, kPalette, 3, "xbrz"), 1u);  // the mirror only
  EXPECT_EQ(cache.images.at(key).rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));   // not replaced
}

// The warm-up fills the cache up to its share of the byte cap, in sheet order, whatever the sheet
// holds; what it leaves is made when drawn and kept while the cap allows.
TEST(SpriteWarming, FillsNoMoreThanItsShareOfTheByteCap) {
  RowsSwitchGuard guard;
  std::vector<Sprite> sheet;
  for (std::uint16_t i = 0; i < 6; ++i) sheet.push_back(lopsided(static_cast<std::uint16_t>(1 + i % 4 + 4 * (i / 4))));
  sheet[5] = make_sprite(3, 2, {kOpaque | 4, kOpaque | 1, kClear, kOpaque | 3, kOpaque | 2, kOpaque | 3});
  const std::size_t one = HdAssetCache::upscaled_bytes(3, 2, 2);
  // The same expectations must hold with the rows split and with them run serially.
  for (const bool threaded : {false, true}) {
    parallel_rows_enabled = threaded;
    HdAssetCache cache;
    cache.byte_cap = 6 * one;  // a share of four and a half pictures
    // The share is three quarters of the cap, computed as 6·one/4·3.
    ASSERT_EQ(warm_byte_share(cache), 6 * one / 4 * 3);
    // Four pictures fit under the share and a fifth would pass it. Every sprite here differs from
    // its mirror, so the four are the first two sprites in both orientations.
    EXPECT_EQ(warm_hd_sprite_cache(cache, sheet, kPalette, 2, "smooth"), 4u);
    EXPECT_LE(cache.bytes(), warm_byte_share(cache));
    // The first two sprites, both ways round.
    for (std::size_t i = 0; i < 6; ++i) {
      for (const bool mirrored : {false, true}) {
        const auto rgba = sprite_rgba(sheet[i], kPalette, mirrored);
        EXPECT_EQ(cache.images.count(hd_cache_key(rgba, 3, 2, 2, "smooth", true)), i < 2 ? 1u : 0u) << i;
      }
    }
    // A second warm-up adds nothing past the share; drawing fills the rest of the cap and no more.
    EXPECT_EQ(warm_hd_sprite_cache(cache, sheet, kPalette, 2, "smooth"), 0u);
    for (std::size_t i = 2; i < 6; ++i) {
      const auto rgba = sprite_rgba(sheet[i], kPalette, false);
      const std::uint64_t key = hd_cache_key(rgba, 3, 2, 2, "smooth", true);
      // On a missing key, get builds the picture and keeps it only while the cap allows. The bytes
      // must match make in either case.
      EXPECT_EQ(cache.get(key, rgba, 3, 2, 2, "smooth", true).rgba,
                HdAssetCache::make(key, rgba, 3, 2, 2, "smooth", true).rgba);
      EXPECT_LE(cache.bytes(), cache.byte_cap);
    }
    // Four warmed pictures plus the first two drawn reach 6·one, the whole cap. The last two gets
    // returned their images without keeping them.
    EXPECT_EQ(cache.images.size(), 6u);
  }
}

TEST(SpriteWarming, MagentaForColoursBeyondThePalette) {
  RowsSwitchGuard guard;
  HdAssetCache cache;
  // Colour 12 lies beyond the five-entry palette, so every pixel decodes as magenta. The uniform
  // sprite equals its mirror, so it needs one upscale.
  const Sprite s = make_sprite(2, 2, {kOpaque | 12, kOpaque | 12, kOpaque | 12, kOpaque | 12});
  ASSERT_EQ(warm_hd_sprite_cache(cache, {s}, kPalette, 2, "retro"), 1u);
  const HdImage& img = cache.images.begin()->second;
  // The 2×2 sprite at x2 gives 4×4 pixels of 4 bytes, 64 in all.
  ASSERT_EQ(img.rgba.size(), 4u * 4 * 4);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    EXPECT_EQ(img.rgba[i], 255);
    EXPECT_EQ(img.rgba[i + 1], 0);
    EXPECT_EQ(img.rgba[i + 2], 255);
    EXPECT_EQ(img.rgba[i + 3], 255);
  }
}

TEST(SpriteWarming, NothingToDoStartsNothing) {
  RowsSwitchGuard guard;
  HdAssetCache cache;
  // At scale 1 there is nothing to upscale.
  EXPECT_EQ(warm_hd_sprite_cache(cache, {lopsided()}, kPalette, 1, "smooth"), 0u);
  // Both an empty sprite and a sprite of width 0 are skipped.
  EXPECT_EQ(warm_hd_sprite_cache(cache, {Sprite{}, make_sprite(0, 3, {})}, kPalette, 4, "smooth"), 0u);
  EXPECT_TRUE(cache.images.empty());
}

TEST(SpriteWarming, RestoresTheRowSwitchEitherWay) {
  RowsSwitchGuard guard;
  for (bool before : {true, false}) {
    parallel_rows_enabled = before;
    HdAssetCache cache;
    warm_hd_sprite_cache(cache, {lopsided(), symmetric()}, kPalette, 2, "mmpx");
    EXPECT_EQ(parallel_rows_enabled.load(), before);
    parallel_rows_enabled = before;
    // An unknown profile throws, and the switch must still be restored.
    EXPECT_THROW(warm_hd_sprite_cache(cache, {lopsided()}, kPalette, 2, "bogus"), std::invalid_argument);
    EXPECT_EQ(parallel_rows_enabled.load(), before);
  }
}

TEST(SpriteWarming, SerialAndThreadedRunsFillTheSameCache) {
  RowsSwitchGuard guard;
  std::vector<Sprite> sheet;
  for (std::uint16_t i = 0; i < 24; ++i) {
    std::vector<std::uint16_t> px(static_cast<std::size_t>(5 + i % 4) * 6);
    // Pixel k is clear when (7k + i) % 5 is 0, otherwise it takes colour (k + i) % 16, so many
    // pixels fall past the palette. For i = 0: k = 0 is clear and k = 1 has colour 1. Widths 5 to
    // 8 vary with i.
    for (std::size_t k = 0; k < px.size(); ++k) px[k] = ((k * 7 + i) % 5 == 0) ? kClear : kOpaque | ((k + i) % 16);
    sheet.push_back(make_sprite(static_cast<std::uint16_t>(5 + i % 4), 6, px));
  }
  HdAssetCache serial, threaded;
  parallel_rows_enabled = false;  // one thread
  const auto n1 = warm_hd_sprite_cache(serial, sheet, kPalette, 3, "omniscale");
  parallel_rows_enabled = true;  // the pool's thread count
  const auto n2 = warm_hd_sprite_cache(threaded, sheet, kPalette, 3, "omniscale");
  // Both runs must report the same count and store the same bytes under every key.
  EXPECT_EQ(n1, n2);
  ASSERT_EQ(serial.images.size(), threaded.images.size());
  for (const auto& [key, img] : serial.images) {
    ASSERT_EQ(threaded.images.count(key), 1u);
    EXPECT_EQ(threaded.images.at(key).rgba, img.rgba);
  }
}

TEST(RunIndexedOnThreads, CallsEveryIndexOnce) {
  for (int threads : {1, 2, 8}) {
    for (std::uint64_t count : {0u, 1u, 7u, 100u}) {
      std::vector<std::atomic<int>> hits(count);
      // Each index must be called exactly once; with a count of 0 there must be no call at all.
      run_indexed_on_threads(count, threads, [&](std::uint64_t i) { ++hits[i]; });
      for (const auto& h : hits) EXPECT_EQ(h.load(), 1) << threads << " threads, " << count << " indices";
    }
  }
}

TEST(RunIndexedOnThreads, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
  for (int allowed : {0, 1, 3}) {
    int started = 0;
    // The starter grants the first `allowed` requests and counts them. It refuses every later one
    // with the error a thread start can raise, so the refused threads' indices must still be run
    // by the threads that did start or by the caller.
    const ThreadStarter starter = [&](std::function<void()> body) {
      if (started == allowed) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      ++started;
      return std::thread(std::move(body));
    };
    std::vector<std::atomic<int>> hits(50);
    run_indexed_on_threads(50, 8, [&](std::uint64_t i) { ++hits[i]; }, starter);
    EXPECT_EQ(started, allowed);
    for (const auto& h : hits) EXPECT_EQ(h.load(), 1) << allowed << " threads started";
  }
}

TEST(RunIndexedOnThreads, AFailureIsRethrownAfterTheJoin) {
  std::atomic<int> calls{0};
  EXPECT_THROW(run_indexed_on_threads(200, 4,
                                      [&](std::uint64_t i) {
                                        ++calls;
                                        // Index 3 fails. The same exception must come out of
                                        // run_indexed_on_threads, while indices after it may or
                                        // may not have run.
                                        if (i == 3) throw std::runtime_error("bad sprite");
                                      }),
               std::runtime_error);
  EXPECT_GE(calls.load(), 1);
  EXPECT_LE(calls.load(), 200);
}

}  // namespace
}  // namespace vardoke::enhance
