#pragma once
// Cache warming at level start: every distinct sprite picture of a sheet, in both orientations, is
// upscaled into the level's HD cache before the first frame, spread over short-lived threads of its
// own (sprites are small, so work is split by sprite rather than by row).
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "formats/rgb.h"
#include "formats/sprite.h"

namespace vardoke::enhance {

// Sprites larger than a screen are never upscaled (a damaged sheet's 2048x2048 sprite would take
// hundreds of megabytes at 6x); the drawing shows them natively and the warm-up skips them.
inline constexpr int kMaxHdSpriteWidth = 320;
inline constexpr int kMaxHdSpriteHeight = 200;

// The sprite as the HD sprite drawing sees it: width × height RGBA, opaque pixels (r, g, b, 255) of
// their palette entry, or magenta (255, 0, 255, 255) for an index beyond the palette; transparent
// pixels (0, 0, 0, 0). Mirrored: output pixel (x, y) is source pixel (width − 1 − x, y).
std::vector<std::uint8_t> sprite_rgba(const formats::Sprite& sprite, const std::vector<formats::Rgb>& palette,
                                      bool mirrored);

// Upscales the distinct sprite pictures (both orientations, bleed on) that the cache does not hold
// yet into `cache`, in sheet order as long as the cache's kept pictures stay within the warm-up's share
// of its byte cap (see warm_byte_share; a picture that would pass it is left to be upscaled when
// drawn), and returns how many entries were added. Besides the pictures it adds, it holds no more
// than one sprite's pixels per thread. Runs on as many threads as the upscale
// pool has while parallel_rows_enabled is set, else on the calling thread; parallel_rows_enabled is
// cleared meanwhile and restored on every way out. Scale 1 or below does nothing. The caller must not
// use the cache from another thread during the call.
std::uint64_t warm_hd_sprite_cache(HdAssetCache& cache, const std::vector<formats::Sprite>& sprites,
                                   const std::vector<formats::Rgb>& palette, int scale, const std::string& profile);

// The bytes of kept pictures the warm-up fills a cache up to: three quarters of its byte cap, so that
// the level's background and what the warm-up left out still find room when first drawn.
std::size_t warm_byte_share(const HdAssetCache& cache);

// Calls fn once for every index in [0, count) on up to `threads` threads (the calling thread among
// them) and returns after all calls have returned. A thread that cannot be started leaves its share
// to the others. The first exception thrown by fn stops further calls and is rethrown here once every
// thread has been joined.
void run_indexed_on_threads(std::uint64_t count, int threads, const std::function<void(std::uint64_t index)>& fn);

// The same with the helper threads started by `start` (which may throw, as std::thread's constructor
// does when the system has no thread to give); lets tests refuse threads.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
void run_indexed_on_threads(std::uint64_t count, int threads, const std::function<void(std::uint64_t index)>& fn,
                            const ThreadStarter& start);

}  // namespace vardoke::enhance
