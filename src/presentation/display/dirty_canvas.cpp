/*
 * Rebuilds or repairs a DirtyCanvas once per frame. On the partial path a logging-only draw
 * records where this frame's sprites go, and the tracker turns that log plus the extra rectangles
 * into damage. The source is copied back inside the damage, and the sprites are drawn again
 * clipped to it. At the end, this frame's log and extras become the tracker's previous ones for
 * the next comparison.
 */
#include "presentation/display/dirty_canvas.h"

#include <algorithm>
#include <cstring>

#include "presentation/render/render_switches.h"
#include "presentation/display/stage_timing.h"

namespace vardoke::presentation {

const std::vector<PixelRect>* redraw_dirty_regions(DirtyCanvas& dc, const DirtySource& source,
                                                   const MakeDirtyTarget& make_target, const DrawDirty& draw,
                                                   const std::vector<PixelRect>& extra, bool allowed, FrameStats* stats) {
  // Negative sizes count as 0 rather than wrapping the unsigned product into a huge byte count.
  const std::size_t bytes = static_cast<std::size_t>(std::max(source.width, 0)) *
                            static_cast<std::size_t>(std::max(source.height, 0)) * 4u;
  const bool have_source = source.pixels != nullptr;
  const bool partial = render_switches.dirty && allowed && dc.valid && dc.last_source == source.identity &&
                       have_source && dc.canvas.size() == bytes && source.pixels->size() == bytes;
  dc.cur_log.clear();
  const std::vector<PixelRect>* result = nullptr;
  if (partial) {
    RenderTarget logging = make_target(dc.canvas);
    logging.draw_log = &dc.cur_log;
    logging.log_only = true;
    // This pass only records rectangles; nothing is painted into the canvas yet.
    draw(logging);
    result = dc.tracker.damage(dc.cur_log, extra);
    {
      StageScope copy(stats, &FrameStats::bg_copy_ms);
      copy_rects(dc.canvas.data(), source.pixels->data(), source.width, *result);
    }
    // The sprites again, only inside the damage; this pass logs nothing.
    RenderTarget clipped = make_target(dc.canvas);
    clipped.draw_log = nullptr;
    clipped.log_only = false;
    clipped.clip_rects = result;
    draw(clipped);
  } else {
    // Zeroing first means a missing or short source leaves zero bytes rather than the last frame's
    // pixels.
    dc.canvas.assign(bytes, 0);
    if (have_source) {
      StageScope copy(stats, &FrameStats::bg_copy_ms);
      std::memcpy(dc.canvas.data(), source.pixels->data(), std::min(bytes, source.pixels->size()));
    }
    RenderTarget full = make_target(dc.canvas);
    full.draw_log = &dc.cur_log;
    full.log_only = false;
    draw(full);
  }
  // Swapping instead of copying hands over this frame's log cheaply; cur_log is cleared at the
  // start of the next call anyway.
  std::swap(dc.tracker.prev_log, dc.cur_log);
  dc.tracker.prev_extra = extra;
  dc.last_source = source.identity;
  // A rebuilt canvas becomes valid only when allowed, so a frame drawn with allowed false makes
  // the next call rebuild.
  dc.valid = allowed;
  return result;
}

}  // namespace vardoke::presentation
