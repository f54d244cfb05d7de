/*
 * Reduces a list of damage rectangles in place, either into full-width row bands or by greedy
 * pairwise merging into bounding boxes. rects_area sums their areas, which lets callers compare
 * the cost of the results.
 */
#include "presentation/render/upload_rects.h"

#include <algorithm>

namespace vardoke::presentation {
namespace {

// Width and height are multiplied in 64 bits.
std::int64_t area(const PixelRect& r) {
  return r.empty() ? 0 : static_cast<std::int64_t>(r.x1 - r.x0) * static_cast<std::int64_t>(r.y1 - r.y0);
}

PixelRect bounding(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void to_bands(std::vector<PixelRect>& rects, std::int32_t width) {
  std::stable_sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) { return a.y0 < b.y0; });
  std::vector<PixelRect> bands;
  for (const PixelRect& r : rects) {
    // A new band starts only when the previous band's y1 is below this y0. Rows 0..10 and 10..20
    // join into 0..20, while 0..10 and 11..20 stay apart.
    if (bands.empty() || bands.back().y1 < r.y0) {
      bands.push_back({0, r.y0, width, r.y1});
    } else {
      bands.back().y1 = std::max(bands.back().y1, r.y1);
    }
  }
  rects.swap(bands);
}

// One scan: merges the first pair worth merging; false when none is.
bool merge_one(std::vector<PixelRect>& rects) {
  for (std::size_t a = 0; a < rects.size(); ++a) {
    for (std::size_t b = a + 1; b < rects.size(); ++b) {
      const PixelRect u = bounding(rects[a], rects[b]);
      // Two 64x64 squares with a 64-column gap between them cover 8192 pixels. Their bounding box
      // is 192x64 = 12288, exactly that sum plus 4096, so they merge.
      if (area(u) <= area(rects[a]) + area(rects[b]) + kUploadMergeSlack) {
        rects[a] = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void reduce_upload_rects(std::vector<PixelRect>& rects, std::int32_t texture_width, bool bands) {
  if (bands) {
    to_bands(rects, texture_width);
    return;
  }
  // Each merge restarts the scan, because the grown rectangle may now be worth merging with ones
  // already passed.
  while (merge_one(rects)) {
  }
}

std::int64_t rects_area(const std::vector<PixelRect>& rects) {
  std::int64_t sum = 0;
  for (const PixelRect& r : rects) sum += area(r);
  return sum;
}

}  // namespace vardoke::presentation
