/*
 * Builds RGBA pictures of palette sprites and fills the HD cache with their upscaled forms before
 * they are drawn. warm_hd_sprite_cache works in passes: it keys every sprite in both orientations
 * on worker threads, picks in sheet order the keys that are new and fit the byte share, upscales
 * only those into a results vector indexed like `picked`, and hands them to the cache on the
 * calling thread. run_indexed_on_threads shares indices through one atomic counter. RowsSwitchOff
 * keeps parallel_rows_enabled cleared for the whole warm-up.
 */
#include "enhance/sprite_warming.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

// One job per sprite and orientation; `sprite` indexes the sprites vector.
struct Job {
  std::size_t sprite = 0;
  bool mirrored = false;
};

// Restores parallel_rows_enabled on every way out of the warm-up.
class RowsSwitchOff {
 public:
  // exchange reads the old flag and clears it in one step.
  RowsSwitchOff() : saved_(parallel_rows_enabled.exchange(false)) {}
  ~RowsSwitchOff() { parallel_rows_enabled = saved_; }
  RowsSwitchOff(const RowsSwitchOff&) = delete;
  RowsSwitchOff& operator=(const RowsSwitchOff&) = delete;

 private:
  bool saved_;
};

}  // namespace

std::vector<std::uint8_t> sprite_rgba(const formats::Sprite& sprite, const std::vector<formats::Rgb>& palette,
                                      bool mirrored) {
  const std::size_t w = sprite.width;
  const std::size_t h = sprite.height;
  // Zero-filled, so skipped pixels stay transparent (0, 0, 0, 0).
  std::vector<std::uint8_t> out(w * h * 4);
  const std::vector<std::uint16_t> indexed = sprite.to_indexed();
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t sx = mirrored ? w - 1 - x : x;
      const std::size_t i = y * w + sx;
      // Indices past the end of the indexed data count as transparent; a high byte of zero marks a
      // transparent pixel, and the low byte is the palette index.
      const std::uint16_t px = i < indexed.size() ? indexed[i] : 0;
      if ((px >> 8) == 0) continue;
      const std::size_t colour = px & 0xFFu;
      std::uint8_t* o = out.data() + (y * w + x) * 4;
      if (colour < palette.size()) {
        o[0] = palette[colour].r;
        o[1] = palette[colour].g;
        o[2] = palette[colour].b;
      } else {
        o[0] = 255;
        o[1] = 0;
        o[2] = 255;
      }
      o[3] = 255;
    }
  }
  return out;
}

void run_indexed_on_threads(std::uint64_t count, int threads, const std::function<void(std::uint64_t index)>& fn) {
  run_indexed_on_threads(count, threads, fn, [](std::function<void()> body) { return std::thread(std::move(body)); });
}

void run_indexed_on_threads(std::uint64_t count, int threads, const std::function<void(std::uint64_t index)>& fn,
                            const ThreadStarter& start) {
  if (count == 0) return;
  // One thread or one index: everything runs inline, no thread is started, and an exception leaves
  // at once from the failing call.
  if (threads <= 1 || count == 1) {
    for (std::uint64_t i = 0; i < count; ++i) fn(i);
    return;
  }
  std::atomic<std::uint64_t> next{0};
  std::mutex failure_mutex;
  std::exception_ptr failure;
  const auto drain = [&] {
    // fetch_add hands each index to exactly one thread; once the counter reaches count, every loop
    // ends.
    for (std::uint64_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        fn(i);
      } catch (...) {
        std::lock_guard lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        // Later fetch_add calls then return at least count; calls already running still finish.
        next = count;  // nobody claims another index
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      std::thread helper = start(drain);
      // A thread that is not joinable is no thread, so no more are started.
      if (!helper.joinable()) break;
      helpers.push_back(std::move(helper));  // capacity is reserved: cannot throw
    } catch (...) {
      break;  // no more threads now: those started and the calling thread share the rest
    }
  }
  // The calling thread drains too, so every index is done even when no helper started.
  drain();
  for (std::thread& t : helpers) t.join();
  // Rethrown only after every join, so no helper still uses the captured locals.
  if (failure) std::rethrow_exception(failure);
}

std::uint64_t warm_hd_sprite_cache(HdAssetCache& cache, const std::vector<formats::Sprite>& sprites,
                                   const std::vector<formats::Rgb>& palette, int scale, const std::string& profile) {
  if (scale <= 1) return 0;
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (sprites[i].width == 0 || sprites[i].height == 0) continue;
    // Larger than a screen is a damaged sheet: the drawing shows such sprites natively.
    if (sprites[i].width > kMaxHdSpriteWidth || sprites[i].height > kMaxHdSpriteHeight) continue;
    jobs.push_back({i, false});
    jobs.push_back({i, true});
  }
  if (jobs.empty()) return 0;

  // Read before rows_off clears the flag; swapping these two lines would always give one thread.
  const int threads = parallel_rows_enabled ? upscale_pool().threads() : 1;
  const RowsSwitchOff rows_off;

  // Keys first, without keeping the pictures: the pixels of a whole sheet in RGBA, both ways round,
  // would cost eight bytes for every pixel the level's budget lets through.
  std::vector<std::uint64_t> keys(jobs.size());
  // Each call writes only keys[k], so no lock is needed.
  run_indexed_on_threads(jobs.size(), threads, [&](std::uint64_t k) {
    const formats::Sprite& sprite = sprites[jobs[k].sprite];
    keys[k] = hd_cache_key(sprite_rgba(sprite, palette, jobs[k].mirrored), sprite.width, sprite.height, scale,
                           profile, true);
  });

  // In sheet order, what is new and fits in the warm-up's share of the cache; the rest is upscaled
  // when it is drawn.
  const std::size_t share = warm_byte_share(cache);
  std::vector<std::size_t> picked;
  std::unordered_set<std::uint64_t> seen;
  std::size_t planned = 0;
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    // Skips keys the cache holds already and keys picked earlier in this pass.
    if (cache.images.count(keys[k]) != 0 || seen.count(keys[k]) != 0) continue;
    const formats::Sprite& sprite = sprites[jobs[k].sprite];
    const std::size_t size = HdAssetCache::upscaled_bytes(sprite.width, sprite.height, scale);
    // Two tests, so the unsigned subtraction never wraps. Example: share 750, cache 600, planned
    // 100 leave 50: a 60-byte picture is skipped, but a later 40-byte one is still picked.
    if (cache.bytes() + planned > share || size > share - cache.bytes() - planned) continue;
    planned += size;
    seen.insert(keys[k]);
    picked.push_back(k);
  }

  std::vector<HdImage> results(picked.size());
  run_indexed_on_threads(picked.size(), threads, [&](std::uint64_t j) {
    const Job& job = jobs[picked[j]];
    const formats::Sprite& sprite = sprites[job.sprite];
    results[j] = HdAssetCache::make(keys[picked[j]], sprite_rgba(sprite, palette, job.mirrored), sprite.width,
                                    sprite.height, scale, profile, true);
  });

  std::uint64_t added = 0;
  for (std::size_t j = 0; j < picked.size(); ++j) {
    // Only pictures the cache accepts are counted.
    if (cache.keep(keys[picked[j]], std::move(results[j]))) ++added;
    // Frees whatever results[j] still holds at once rather than when the vector ends.
    results[j] = HdImage{};
  }
  return added;
}

// Dividing first keeps cap·3 from overflowing; cap 1000 and cap 1001 both give 750.
std::size_t warm_byte_share(const HdAssetCache& cache) { return cache.byte_cap / 4 * 3; }

}  // namespace vardoke::enhance
