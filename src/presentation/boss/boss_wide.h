#pragma once
// The widescreen state of a boss view: in HD with the "widescreen" aspect the arena is widened by a
// margin of columns on each side that follows the window's output size. Outside widescreen mode, or
// while the window is not wide enough, the margin is 0 and the arena keeps its 320 columns.
#include <cstdint>

#include "presentation/arena/boss_assets.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

class LevelSurface;

struct BossWideState {
  std::int32_t margin = 0;
  bool active = false;
  std::int32_t canvas_width = kArenaWidth;  // 320 + 2 * margin
  FrameBuffer last_frame;  // the newest native frame shown widened (a sequence's or the ride-off's)
  LevelSurface* surface = nullptr;
  bool widescreen_mode = false;  // fixed for the view's life
  std::int32_t narrow_width = 0;  // the logical size without margins (0 x 0 for "stretch")
  std::int32_t narrow_height = 0;
  std::int32_t output_width = -1;  // the renderer output the margin was chosen for
  std::int32_t output_height = -1;

  // In widescreen mode: a new output size chooses the margin again (VARDOKE_WS_FORCE_MARGIN wins)
  // and sets the logical size for it. Nothing happens for an unchanged size or outside the mode.
  void refresh();
  // The logical size for the margin, on the surface's record and on the renderer.
  void apply_logical_size();
};

}  // namespace vardoke::presentation
