/*
 * Keeps the finished HD backgrounds in one process-wide list, ordered from most to least recently
 * used and searched by key, with the optional verify callback held beside it. A key hashes
 * everything that shapes a picture. A lookup either leaves the order alone or moves the hit to the
 * front. An insert goes in front and trims the tail back to the limit, handing each dropped
 * picture's pixels to the spare shelf.
 */
#include "presentation/render/background_cache.h"

#include <list>

#include "presentation/render/fnv_words.h"
#include "presentation/render/spare_buffers.h"

namespace vardoke::presentation {
namespace {

// Function-local statics, so the list and the report are built on their first use.
std::list<CachedBackground>& cache() {
  static std::list<CachedBackground> entries;
  return entries;
}

BgCacheVerifyReport& verify_report() {
  static BgCacheVerifyReport report;
  return report;
}

// A linear scan is enough, since an insert always trims the list back to kBackgroundCacheEntries.
std::list<CachedBackground>::iterator find_entry(std::uint64_t key) {
  auto& entries = cache();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->key == key) return it;
  }
  return entries.end();
}

}  // namespace

std::uint64_t background_cache_key(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                   std::int32_t scale, const std::string& profile) {
  FnvWords f;
  f.add_signed(state.level);
  f.add(state.cave_flag != 0 ? 1 : 0);
  // The +1 shifts -1 to 0 before hashing; the fill colour and tile numbers below are shifted the
  // same way.
  f.add_signed(static_cast<std::int64_t>(state.cave_index) + 1);
  f.add(state.secret_flag != 0 ? 1 : 0);
  f.add_signed(scale);
  for (const char c : profile) f.add(static_cast<std::uint8_t>(c));
  f.add(assets.has_background ? 1 : 0);
  f.add_signed(static_cast<std::int64_t>(assets.fill_colour) + 1);
  for (const formats::Rgb& c : assets.palette) {
    f.add(c.r);
    f.add(c.g);
    f.add(c.b);
  }
  for (const TileDraw& d : assets.tile_draws) {
    f.add_signed(static_cast<std::int64_t>(d.tile) + 1);
    f.add_signed(d.x);
    f.add_signed(d.y);
  }
  return f.h;
}

CachedBackground* find_cached_background(std::uint64_t key) {
  const auto it = find_entry(key);
  return it == cache().end() ? nullptr : &*it;
}

CachedBackground* use_cached_background(std::uint64_t key) {
  auto& entries = cache();
  const auto it = find_entry(key);
  if (it == entries.end()) return nullptr;
  // splice relinks the node in place, so pointers already handed out for this entry stay valid and
  // only the order changes.
  entries.splice(entries.begin(), entries, it);
  return &entries.front();
}

void insert_cached_background(std::uint64_t key, std::vector<std::uint8_t> rgba) {
  auto& entries = cache();
  entries.push_front({key, std::move(rgba), false});
  // Trimming from the back drops the least recently used: with six entries, a seventh insert gives
  // the oldest entry's pixels to the spare shelf, then removes it.
  while (entries.size() > kBackgroundCacheEntries) {
    give_spare_buffer(entries.back().rgba);
    entries.pop_back();
  }
}

void clear_background_cache() { cache().clear(); }

void set_bg_cache_verify(BgCacheVerifyReport report) { verify_report() = std::move(report); }

// An empty std::function converts to false, so setting an empty report turns the check off.
bool bg_cache_verify_enabled() { return static_cast<bool>(verify_report()); }

void report_bg_cache_verify(std::int32_t screen, bool ok) {
  if (verify_report()) verify_report()(screen, ok);
}

std::string bg_cache_verify_line(std::int32_t screen, bool ok) {
  return "bg-cache-verify: 320 screen " + std::to_string(screen) + (ok ? " ok\n" : " MISMATCH\n");
}

}  // namespace vardoke::presentation
