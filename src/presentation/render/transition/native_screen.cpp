#include "presentation/render/transition/native_screen.h"

namespace vardoke::presentation {

FrameBuffer render_native_screen(const Loaded& level, const BackgroundHook& hook, bool draw_player) {
  FrameBuffer frame;
  RenderTarget target = make_frame_target(frame);
  // A scale-1 target never takes the cached background, so this is the plain composition.
  compose_world_frame(target, level.state, level.assets, draw_player, hook);
  return frame;
}

}  // namespace vardoke::presentation
