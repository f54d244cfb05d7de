#pragma once
// Finding what changed between two frames of an HD canvas: the draw logs of the sprite drawing are
// compared entry by entry, the rectangles of changed draws plus extra rectangles (the HD HUD) become
// a list of disjoint damage rectangles, which drive both the repair of the canvas and the partial
// texture upload.
#include <cstdint>
#include <vector>

#include "presentation/render/render_target.h"

namespace vardoke::presentation {

// Appends, for every position where the logs differ, prev's rectangle then cur's (each when that log
// has the entry). Entries are compared by position only: an inserted draw damages everything after it.
void diff_draw_logs(const std::vector<DrawLogEntry>& prev, const std::vector<DrawLogEntry>& cur,
                    std::vector<PixelRect>& out);

// The exact union of the non-empty rectangles as disjoint rectangles, band by band from the top,
// left to right within a band; a rectangle continues down while the next band has the same span.
std::vector<PixelRect> union_rects(const std::vector<PixelRect>& rects);
// The same into `out` (cleared first), reusing its storage.
void union_rects_into(const std::vector<PixelRect>& rects, std::vector<PixelRect>& out);

// Copies the rectangles' pixels from src to dst, both RGBA with `width` pixels per row. The caller
// keeps the rectangles inside both pictures.
void copy_rects(std::uint8_t* dst, const std::uint8_t* src, int width, const std::vector<PixelRect>& rects);

struct DamageTracker {
  std::vector<DrawLogEntry> prev_log;  // the previous frame's log
  std::vector<PixelRect> prev_extra;   // the previous frame's extra rectangles
  std::vector<PixelRect> scratch;
  std::vector<PixelRect> result;       // the last damage list

  // The damage of this frame: changed draws, this frame's extras and last frame's (what was drawn
  // there must be repaired too). The caller then moves cur_log into prev_log and copies cur_extra.
  const std::vector<PixelRect>* damage(const std::vector<DrawLogEntry>& cur_log, const std::vector<PixelRect>& cur_extra);
};

}  // namespace vardoke::presentation
