/*
 * Keeps the process-wide panorama cache and the verify callback as function-local statics, so each
 * is built on first use. Lookups scan the list front to back and match key and margin together.
 * Inserts push to the front and trim from the back, so the back is always the oldest entry.
 */
#include "presentation/render/widescreen/panorama_cache.h"

#include <list>

#include "presentation/render/spare_buffers.h"

namespace vardoke::presentation {
namespace {

std::list<CachedPanorama>& cache() {
  static std::list<CachedPanorama> entries;
  return entries;
}

PanoramaVerifyReport& verify_report() {
  static PanoramaVerifyReport report;
  return report;
}

}  // namespace

CachedPanorama* find_cached_panorama(std::uint64_t key, std::int32_t margin) {
  for (CachedPanorama& e : cache()) {
    if (e.key == key && e.margin == margin) return &e;
  }
  return nullptr;
}

CachedPanorama& insert_cached_panorama(std::uint64_t key, std::int32_t margin, std::vector<std::uint8_t> rgba) {
  auto& entries = cache();
  entries.push_front({key, margin, std::move(rgba), false});
  while (entries.size() > kPanoramaCacheEntries) {
    // The dropped entry's pixel buffer goes to the spare shelf before its node is destroyed, so
    // later upscales can reuse it.
    give_spare_buffer(entries.back().rgba);
    entries.pop_back();
  }
  // front() is the node just pushed, because trimming only removes from the back and the limit is
  // four.
  return entries.front();
}

void clear_panorama_cache() { cache().clear(); }

std::size_t panorama_cache_size() { return cache().size(); }

void set_panorama_verify(PanoramaVerifyReport report) { verify_report() = std::move(report); }

// An empty std::function converts to false, so a default or emptied report switches the check off.
bool panorama_verify_enabled() { return static_cast<bool>(verify_report()); }

void report_panorama_verify(std::int32_t screen, bool ok) {
  if (verify_report()) verify_report()(screen, ok);
}

std::string panorama_verify_line(std::int32_t screen, bool ok) {
  return "bg-cache-verify: screen " + std::to_string(screen) + (ok ? " ok\n" : " MISMATCH\n");
}

}  // namespace vardoke::presentation
