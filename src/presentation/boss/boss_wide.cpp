/*
 * Keeps a boss view's widescreen margin in step with the renderer's output size. refresh()
 * measures the output and chooses a margin only when the size has changed. apply_logical_size()
 * then puts the matching logical size on both the renderer and the surface's record: the
 * margin-widened canvas, or the narrow size.
 */
#include "presentation/boss/boss_wide.h"

#include <SDL.h>

#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

void BossWideState::refresh() {
  if (!widescreen_mode || surface == nullptr || surface->renderer == nullptr) return;
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(surface->renderer, &w, &h) != 0) return;
  // output_width and output_height start at -1, so the first real size always chooses a margin,
  // and repeated calls with an unchanged size cost only the query.
  if (w == output_width && h == output_height) return;
  output_width = w;
  output_height = h;
  const char* forced = render_switches.ws_force_margin_set ? render_switches.ws_force_margin.c_str() : nullptr;
  margin = w < 1 || h < 1 ? 0 : widescreen_margin(w, h, forced, render_switches.ws_debug);
  active = margin > 0;
  // Example: a margin of 40 gives 320 + 2 * 40 = 400 columns, and a margin of 0 keeps 320.
  canvas_width = kArenaWidth + 2 * margin;
  apply_logical_size();
}

void BossWideState::apply_logical_size() {
  if (surface == nullptr) return;
  const std::int32_t s = surface->scale;
  // With no margin the stored narrow size is restored, which may be 0 x 0.
  const std::int32_t w = active ? s * canvas_width : narrow_width;
  const std::int32_t h = active ? s * kArenaHeight : narrow_height;
  // 0 x 0 switches the logical size off: the picture fills the window.
  SDL_RenderSetLogicalSize(surface->renderer, w, h);
  surface->logical = {surface->renderer, w, h};
}

}  // namespace vardoke::presentation
