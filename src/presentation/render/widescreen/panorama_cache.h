#pragma once
// Finished HD panoramas (a screen's background, tiles and margins as one (320 + 2m)-wide picture,
// upscaled) for the whole process: at most four, newest first, found by key and margin together
// without reordering. Entries are list nodes, so a found entry stays where it is until it is dropped;
// no reference is kept across an insert. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vardoke::presentation {

inline constexpr std::size_t kPanoramaCacheEntries = 4;

struct CachedPanorama {
  std::uint64_t key = 0;
  std::int32_t margin = 0;
  std::vector<std::uint8_t> rgba;  // (320 + 2m)*s x 200*s RGBA
  bool verified = false;           // the verify check ran for this entry
};

CachedPanorama* find_cached_panorama(std::uint64_t key, std::int32_t margin);
// Puts the entry first and drops the oldest beyond four; answers the entry now holding the pixels.
CachedPanorama& insert_cached_panorama(std::uint64_t key, std::int32_t margin, std::vector<std::uint8_t> rgba);
// Forgets every entry (tests).
void clear_panorama_cache();
std::size_t panorama_cache_size();

// The developer check of this cache (VARDOKE_BG_CACHE_VERIFY): on an entry's first reuse the panorama
// is made again and compared; `report` hears the screen and whether the bytes matched. An empty
// report switches it off.
using PanoramaVerifyReport = std::function<void(std::int32_t screen, bool ok)>;
void set_panorama_verify(PanoramaVerifyReport report);
bool panorama_verify_enabled();
void report_panorama_verify(std::int32_t screen, bool ok);
// "bg-cache-verify: screen N ok" or "... MISMATCH", with the line break.
std::string panorama_verify_line(std::int32_t screen, bool ok);

}  // namespace vardoke::presentation
