#pragma once
// Finished HD backgrounds (the still layers of a screen, upscaled) in a small most-recently-used list
// for the whole process, keyed by everything that shapes them, so a screen's full-picture upscale
// happens once and the screens around the player stay at hand. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

inline constexpr std::size_t kBackgroundCacheEntries = 6;

struct CachedBackground {
  std::uint64_t key = 0;
  std::vector<std::uint8_t> rgba;  // 320*scale x 200*scale RGBA
  bool verified = false;           // the verify check ran for this entry
};

// FNV steps over the level, cave and secret-area state, scale, profile, background flag, fill colour,
// palette and tile list. The screen number is not part of it: equal pictures share one entry.
std::uint64_t background_cache_key(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                   std::int32_t scale, const std::string& profile);

// The entry with this key, without reordering; null when there is none.
CachedBackground* find_cached_background(std::uint64_t key);
// Moves the entry with this key to the front (the others keep their order); null when there is none.
CachedBackground* use_cached_background(std::uint64_t key);
// Puts a new entry first and drops the least recently used ones beyond six.
void insert_cached_background(std::uint64_t key, std::vector<std::uint8_t> rgba);
// Forgets every entry (tests).
void clear_background_cache();

// The developer check of the cache: on each entry's first reuse the background is made again and
// compared; `report` hears the screen and whether the bytes matched. An empty report switches it off.
using BgCacheVerifyReport = std::function<void(std::int32_t screen, bool ok)>;
void set_bg_cache_verify(BgCacheVerifyReport report);
bool bg_cache_verify_enabled();
void report_bg_cache_verify(std::int32_t screen, bool ok);
// "bg-cache-verify: 320 screen N ok" or "... MISMATCH", with the line break.
std::string bg_cache_verify_line(std::int32_t screen, bool ok);

}  // namespace vardoke::presentation
