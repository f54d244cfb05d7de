/*
 * Ends a platform level in widescreen. The current screen is rendered with the player moved to (x,
 * y), composed into a wide canvas, and faded over kFadeSteps shown frames. For a carried player on
 * level 5, the entities are drawn again over the composed canvas so they can reach into the
 * margins.
 */
#include "presentation/display/transition/wide_level_fade.h"

#include "presentation/display/clock.h"
#include "presentation/render/transition/transition_state.h"
#include "presentation/render/entity_layer.h"
#include "presentation/render/transition/fade_rgba.h"
#include "presentation/render/transition/native_screen.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kFadeSteps = 19;
constexpr std::int32_t kCarriedLevel = 5;  // the carried player hangs into the margins there

}  // namespace

void play_wide_level_fade(Loaded& level, WidescreenPresenter& presenter, SDL_Window* window, std::int32_t x,
                          std::int32_t y, std::uint32_t step_ms, bool unthrottled, bool& running,
                          const std::function<void(const FrameBuffer&)>& dump) {
  systems::SystemsState& s = level.state;
  FrameBuffer native;
  {
    // Only the player position is overridden; the guard restores it when the block ends, so the
    // level state is unchanged afterwards.
    ScopedStateOverride::Fields at = ScopedStateOverride::read(s);
    at.player_x = x;
    at.player_y = y;
    const ScopedStateOverride guard(s, at);
    native = render_native_screen(level, {}, true);
  }
  const std::int32_t w = presenter.canvas_width;
  FrameBuffer source(w, kNativeHeight);
  presenter.compose_wide_frame(native, source.rgba);
  if (s.level == kCarriedLevel && s.carried != 0) {
    RenderTarget target = make_frame_target(source);
    target.x_offset = presenter.margin;
    // Clipping at the margin keeps the entities out of the left margin.
    target.clip_left = presenter.margin;
    draw_entities(target, s, level.assets, true);
  }
  FrameBuffer step(w, kNativeHeight);
  // running is checked before each step, so a window closed during a step ends the fade after that
  // step.
  for (std::int32_t i = 0; i < kFadeSteps && running; ++i) {
    // t runs 0, 1/18 ... 18/18, so the first step shows fade_rgba at t 0 and the last at t 1.
    fade_rgba(step.rgba, source.rgba, static_cast<double>(i) / (kFadeSteps - 1));
    if (dump) dump(step);
    presenter.present_canvas(step.rgba, true, false, true);
    if (!pump_window_events(window)) running = false;
    // A fixed delay per step, not counted from the previous frame.
    if (!unthrottled) process_clock().delay(step_ms);
  }
}

}  // namespace vardoke::presentation
