#pragma once
// A canvas that is repaired instead of rebuilt: the picture under the moving sprites (the source) is
// copied back only inside the damage rectangles, and the sprites are redrawn clipped to them. Used
// for the wide HD canvas and the ending screen.
#include <cstdint>
#include <functional>
#include <vector>

#include "presentation/render/damage_tracker.h"
#include "presentation/display/frame_stats.h"
#include "presentation/render/render_target.h"

namespace vardoke::presentation {

struct DirtyCanvas {
  std::vector<std::uint8_t> canvas;    // RGBA of w x h
  std::vector<DrawLogEntry> cur_log;
  DamageTracker tracker;
  std::uint64_t last_source = 0;       // identity of the source the canvas was last built from
  bool valid = false;                  // the canvas may be repaired instead of rebuilt
};

// The static picture under the sprites and what names it (a canvas address or a content key).
struct DirtySource {
  const std::vector<std::uint8_t>* pixels = nullptr;
  std::uint64_t identity = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

using MakeDirtyTarget = std::function<RenderTarget(std::vector<std::uint8_t>& pixels)>;
using DrawDirty = std::function<void(RenderTarget& target)>;

// Redraws the canvas for this frame. Partial when dirty redraws are on, `allowed`, the canvas is valid,
// built from the same source and both have the size: the damage list (changed draws and the extra
// rectangles of this and the last frame) is answered. Otherwise the whole canvas is rebuilt and null
// is answered. `allowed` false forces a rebuild on the next call too.
const std::vector<PixelRect>* redraw_dirty_regions(DirtyCanvas& dc, const DirtySource& source,
                                                   const MakeDirtyTarget& make_target, const DrawDirty& draw,
                                                   const std::vector<PixelRect>& extra, bool allowed, FrameStats* stats);

}  // namespace vardoke::presentation
