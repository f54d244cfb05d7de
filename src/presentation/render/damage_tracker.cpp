/*
 * Turns two frames' draw logs and extra rectangles into disjoint damage rectangles, and copies
 * those regions between RGBA pictures. DamageTracker::damage gathers the changed draws and both
 * frames' extras into scratch. union_rects_into then sweeps them band by band. Both vectors are
 * reused, so once they have grown, each frame's work allocates nothing new.
 */
#include "presentation/render/damage_tracker.h"

#include <algorithm>
#include <cstring>

namespace vardoke::presentation {

void diff_draw_logs(const std::vector<DrawLogEntry>& prev, const std::vector<DrawLogEntry>& cur,
                    std::vector<PixelRect>& out) {
  // Looping to the longer log counts draws present in only one frame as changed: a prev of 5
  // entries and a cur of 3 add prev's last two rectangles.
  const std::size_t n = std::max(prev.size(), cur.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool has_prev = i < prev.size();
    const bool has_cur = i < cur.size();
    if (has_prev && has_cur && prev[i] == cur[i]) continue;
    if (has_prev) out.push_back({prev[i].x0, prev[i].y0, prev[i].x1, prev[i].y1});
    if (has_cur) out.push_back({cur[i].x0, cur[i].y0, cur[i].x1, cur[i].y1});
  }
}

void union_rects_into(const std::vector<PixelRect>& rects, std::vector<PixelRect>& out) {
  out.clear();
  // Every distinct top and bottom edge cuts the plane into bands in which no rectangle starts or
  // ends, so each band's coverage is a fixed set of x spans.
  std::vector<std::int32_t> edges;
  edges.reserve(rects.size() * 2);
  for (const PixelRect& r : rects) {
    if (r.empty()) continue;
    edges.push_back(r.y0);
    edges.push_back(r.y1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  struct Span {
    std::int32_t x0, x1;
  };
  std::vector<Span> spans;
  std::vector<std::size_t> previous_band;  // indices into out of the last band's rectangles
  std::vector<std::size_t> this_band;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const std::int32_t ya = edges[e];
    const std::int32_t yb = edges[e + 1];
    spans.clear();
    for (const PixelRect& r : rects) {
      // Because of those cuts, a rectangle either covers the whole band or misses it.
      if (!r.empty() && r.y0 <= ya && yb <= r.y1) spans.push_back({r.x0, r.x1});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    this_band.clear();
    std::size_t i = 0;
    while (i < spans.size()) {
      Span merged = spans[i++];
      while (i < spans.size() && spans[i].x0 <= merged.x1) merged.x1 = std::max(merged.x1, spans[i++].x1);
      bool extended = false;
      for (const std::size_t k : previous_band) {
        PixelRect& r = out[k];
        // A span continues a rectangle from the band just above only if that rectangle has the
        // same x extent and ends where this band starts; otherwise a new rectangle begins, which
        // keeps the results disjoint.
        if (r.x0 == merged.x0 && r.x1 == merged.x1 && r.y1 == ya) {
          r.y1 = yb;
          this_band.push_back(k);
          extended = true;
          break;
        }
      }
      if (!extended) {
        out.push_back({merged.x0, ya, merged.x1, yb});
        this_band.push_back(out.size() - 1);
      }
    }
    // A band with no coverage leaves this_band empty, so a later span cannot join a rectangle
    // across the gap.
    previous_band.swap(this_band);
  }
}

std::vector<PixelRect> union_rects(const std::vector<PixelRect>& rects) {
  std::vector<PixelRect> out;
  union_rects_into(rects, out);
  return out;
}

void copy_rects(std::uint8_t* dst, const std::uint8_t* src, int width, const std::vector<PixelRect>& rects) {
  const std::size_t pitch = static_cast<std::size_t>(width) * 4u;
  for (const PixelRect& r : rects) {
    if (r.empty()) continue;
    const std::size_t bytes = static_cast<std::size_t>(r.x1 - r.x0) * 4u;
    for (std::int32_t y = r.y0; y < r.y1; ++y) {
      // Both pictures share the pitch, so one offset addresses the same pixel in each.
      const std::size_t offset = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(r.x0) * 4u;
      std::memcpy(dst + offset, src + offset, bytes);
    }
  }
}

const std::vector<PixelRect>* DamageTracker::damage(const std::vector<DrawLogEntry>& cur_log,
                                                    const std::vector<PixelRect>& cur_extra) {
  // scratch keeps its capacity across frames. The returned pointer is to result, which the next
  // call overwrites.
  scratch.clear();
  diff_draw_logs(prev_log, cur_log, scratch);
  scratch.insert(scratch.end(), cur_extra.begin(), cur_extra.end());
  scratch.insert(scratch.end(), prev_extra.begin(), prev_extra.end());
  union_rects_into(scratch, result);
  return &result;
}

}  // namespace vardoke::presentation
