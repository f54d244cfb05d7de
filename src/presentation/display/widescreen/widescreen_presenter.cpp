/*
 * Decides, from the aspect setting and the renderer's output size, whether widescreen margins are
 * active. It keeps the margin, the canvas width (320 plus two margins) and the renderer's logical
 * size in step. The constructor sets them once; update_layout checks again on each call and
 * rebuilds the background and margins when they come on. The other members answer whether the
 * current screen may show a panorama, whether the wide texture exists, and what the HUD key is.
 * They also grow the working buffers ahead of use. Warnings about narrow windows, ultrawide
 * windows and a missing texture are each printed once.
 */
#include "presentation/display/widescreen/widescreen_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/palette_rgba.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/widescreen/wide_tables.h"
#include "presentation/render/widescreen/margin_width.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// In the secret area only screens at or above this number may show a panorama; elsewhere only
// screens below it.
constexpr std::int32_t kFirstCaveScreen = 100;
// Beyond this many extra native columns (about 21:9 plus) the margins cannot fill the view.
constexpr long kUltrawideExtra = 241;

// Shared by all presenters, so the ultrawide note is printed once per process.
bool ultrawide_warned = false;

void check_ultrawide(std::int32_t w, std::int32_t h) {
  if (render_switches.ws_force_margin_set || ultrawide_warned) return;
  // Extra columns are the native width that fits the window's aspect at 200 rows, minus 320. For
  // 3440x1440 that is 478 - 320 = 158, so no warning; for 5120x1440 it is 711 - 320 = 391, so the
  // warning prints.
  if (std::lround(w * static_cast<double>(kNativeHeight) / h) - kNativeWidth <= kUltrawideExtra) return;
  ultrawide_warned = true;
  std::fputs(
      "widescreen: display aspect wider than the tuned 16:9..21:9 range; peek margins capped, side bars may remain "
      "(ultrawide is untested/unsupported).\n",
      stderr);
}

}  // namespace

WidescreenPresenter::WidescreenPresenter(WidescreenShellCtx&& shell_in) : shell(std::move(shell_in)) {
  if (shell.aspect != nullptr) aspect_seen = *shell.aspect;
  if (shell.surface != nullptr && shell.surface->renderer != nullptr) {
    SDL_GetRendererOutputSize(shell.surface->renderer, &output_w, &output_h);
  }
  // Margins stay 0 unless the aspect is "widescreen" and the surface is HD, and a window at or
  // below 16:10 also yields 0.
  margin = capable() ? margin_for(output_w, output_h) : 0;
  active = capable() && margin > 0;
  if (!active) warn_narrow(output_w, output_h);
  canvas_width = kNativeWidth + 2 * margin;
  // The surface was made with the aspect's own logical size; margins widen it from the start.
  if (active) set_logical_size();
}

bool WidescreenPresenter::capable() const {
  return shell.aspect != nullptr && *shell.aspect == "widescreen" && shell.surface != nullptr && shell.surface->hd;
}

std::int32_t WidescreenPresenter::margin_for(std::int32_t w, std::int32_t h) const {
  // Degenerate sizes give no margin and skip the ultrawide check; a forced margin string is passed
  // only when the switch is set.
  if (w < 1 || h < 1) return 0;
  check_ultrawide(w, h);
  return widescreen_margin(w, h, render_switches.ws_force_margin_set ? render_switches.ws_force_margin.c_str() : nullptr,
                           render_switches.ws_debug);
}

void WidescreenPresenter::warn_narrow(std::int32_t w, std::int32_t h) {
  // Warns at most once per presenter, and only when widescreen could apply; the aspect printed is
  // 0 for a zero height.
  if (!capable() || warned_narrow) return;
  warned_narrow = true;
  std::fprintf(stderr,
               "widescreen: this window is %dx%d (aspect %.2f) \u2014 at or below the game's own 16:10, so there are no "
               "side margins to show.  Try a wider window (--window 1680x720 is ~21:9) or fullscreen on a wider "
               "display.\n",
               w, h, h < 1 ? 0.0 : static_cast<double>(w) / h);
}

void WidescreenPresenter::set_logical_size() {
  LevelSurface& surface = *shell.surface;
  const int s = surface.scale;
  // Active: the scaled wide canvas, 200*scale high. Otherwise the size comes from the aspect
  // setting, or from "keep" when no aspect is given. The stored logical size and the renderer's
  // are set together.
  const auto [lw, lh] = active ? std::pair<int, int>{s * canvas_width, s * kNativeHeight}
                               : logical_size_for(s, shell.aspect != nullptr ? *shell.aspect : std::string("keep"));
  surface.logical = {surface.renderer, lw, lh};
  SDL_RenderSetLogicalSize(surface.renderer, lw, lh);
}

void WidescreenPresenter::update_layout() {
  if (shell.surface == nullptr || shell.aspect == nullptr) return;
  const bool can = capable();
  // On an aspect change the remembered output size is set to -1, so the size comparison below
  // cannot match and the layout is worked out again. When widescreen no longer applies, everything
  // falls back to 320 columns.
  if (*shell.aspect != aspect_seen) {
    aspect_seen = *shell.aspect;
    output_w = -1;
    output_h = -1;
    if (!can) {
      active = false;
      margin = 0;
      canvas_width = kNativeWidth;
      set_logical_size();
      return;
    }
  } else if (!can) {
    return;
  }
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(shell.surface->renderer, &w, &h);
  if (w == output_w && h == output_h) return;
  output_w = w;
  output_h = h;
  const bool was_active = active;
  const std::int32_t m = margin_for(w, h);
  if (m != margin) {
    margin = m;
    canvas_width = kNativeWidth + 2 * m;
  }
  // active follows the new margin even when the margin itself did not change.
  active = m > 0;
  if (m < 1) warn_narrow(w, h);
  set_logical_size();
  // Only the switch from inactive to active rebuilds the background and the margins.
  if (active && !was_active) {
    background_ready = false;
    if (shell.has_background) convert_background();
    rebuild_margins();
  }
}

void WidescreenPresenter::convert_background() {
  if (shell.level == nullptr) return;
  const formats::Pc1Image& picture = shell.level->assets.background;
  // A picture that is not 320 wide or holds too few pixels leaves background_ready false.
  if (picture.width != kNativeWidth || picture.pixels.size() < static_cast<std::size_t>(kNativeWidth) * kNativeHeight) return;
  background_frame = FrameBuffer();
  formats::indexed_to_rgba(picture.pixels, picture.palette, background_frame.rgba);
  background_ready = true;
}

void WidescreenPresenter::prepare_background() {
  background_ready = false;
  if (active && shell.has_background) convert_background();
}

bool WidescreenPresenter::wide_texture_ready() {
  if (shell.surface == nullptr) return false;
  if (shell.surface->wide_texture(canvas_width) != nullptr) return true;
  if (!warned_no_texture) {
    warned_no_texture = true;
    // Printed once, with the scaled size: canvas width 400 at scale 3 gives 1200x600.
    std::fprintf(stderr, "widescreen: no %dx%d texture for the wide picture (%s); showing the 320-wide picture\n",
                 canvas_width * shell.surface->scale, kNativeHeight * shell.surface->scale, SDL_GetError());
  }
  return false;
}

bool WidescreenPresenter::screen_may_show_panorama() const {
  if (shell.state == nullptr) return false;
  const systems::SystemsState& s = *shell.state;
  // In the secret area only the higher screens qualify. Elsewhere a panorama needs no cave flag, a
  // lower screen and a level with wide neighbours.
  if (s.secret_flag != 0) return s.screen >= kFirstCaveScreen;
  return s.cave_flag == 0 && s.screen < kFirstCaveScreen && level_has_wide_neighbours(shell.level_number);
}

bool WidescreenPresenter::margins_allowed() const { return left_on || right_on || screen_may_show_panorama(); }

bool WidescreenPresenter::panorama_available() { return active && margins_allowed() && wide_texture_ready(); }

std::uint64_t WidescreenPresenter::hud_key(const EnhancedHudLayout& layout, std::int32_t out_w, std::int32_t out_h) const {
  const std::uint64_t content = shell.overlay_key ? shell.overlay_key() : 0;
  return hud_overlay_key(content, layout, out_w, out_h, margin, canvas_width);
}

namespace {

// Grows `buffer` towards `bytes` within storage reserved for all of it; true when it grew.
bool grow_towards(std::vector<std::uint8_t>& buffer, std::size_t bytes, std::size_t step) {
  // Full storage is reserved once, so the later small resizes do not reallocate. A step of 0
  // counts as 1. Example: 1000 bytes in steps of 300 grow 300, 600, 900, 1000, and the next call
  // returns false.
  if (buffer.size() >= bytes) return false;
  if (buffer.capacity() < bytes) buffer.reserve(bytes);
  buffer.resize(std::min(bytes, buffer.size() + std::max<std::size_t>(step, 1)));
  return true;
}

}  // namespace

bool WidescreenPresenter::stock_working_buffers(std::size_t step) {
  if (!active || shell.surface == nullptr || shell.surface->scale < 2) return false;
  const auto s = static_cast<std::size_t>(shell.surface->scale);
  const std::size_t rows = static_cast<std::size_t>(kNativeHeight) * s;
  // The `||` short-circuits, so centre_ starts growing only once upscaled_ is full; each call
  // grows one buffer by one step.
  return grow_towards(upscaled_, static_cast<std::size_t>(canvas_width) * s * rows * 4u, step) ||
         grow_towards(centre_, static_cast<std::size_t>(kNativeWidth) * s * rows * 4u, step);
}

}  // namespace vardoke::presentation
