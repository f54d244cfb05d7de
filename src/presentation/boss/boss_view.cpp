/*
 * Builds the view a boss arena is drawn and shown through. The constructor sizes the canvas from
 * the surface's HD scale and makes the pacer and presenter. It caps the HD cache and may cut the
 * HUD strip from the arena frame. It then wires the presenter to the view's members and, for the
 * level-4 ride-off, to the fight. canvas_target, render and native_frame work on that canvas.
 * apply_logical_size sets the widescreen state that display_info reports.
 */
#include "presentation/boss/boss_view.h"

#include "presentation/arena/arena_draw.h"
#include "presentation/display/stage_timing.h"
#include "presentation/display/window.h"
#include "presentation/render/render_switches.h"

namespace vardoke::presentation {

BossView::BossView(LevelSurface& surface, const BossViewDeps& deps_in)
    : surface_(&surface),
      deps(deps_in),
      canvas(surface.hd ? kArenaWidth * surface.scale : kArenaWidth, surface.hd ? kArenaHeight * surface.scale : kArenaHeight),
      pacer(make_smooth_pacer(surface.renderer, surface.window, deps_in.smooth)),
      presenter(deps_in.assets->arena_frame, smooth_pos) {
  BossAssets& assets = *deps.assets;
  // The cap is six times the byte size upscaled_bytes gives for one 320x200 screen at the
  // surface's scale.
  hd_cache.byte_cap = kArenaKeptScreens * enhance::HdAssetCache::upscaled_bytes(kArenaWidth, kArenaHeight, surface.scale);
  pace_trace.on = render_switches.pace_trace;
  wide.surface = &surface;
  if (hd_hud()) {
    // Pictures made from the frame are made again only when the cut changed it.
    const std::vector<std::uint8_t> before = assets.arena_frame;
    hud.strip = cut_health_bar_strip(assets.arena_frame);
    if (assets.arena_frame != before) assets.frame_version += 1;
  }
  presenter.draw = deps.draw;
  const systems::BossFight* fight = deps.fight;
  const BossAssets* shown = deps.assets;
  // These lambdas keep raw fight and asset pointers, so both must outlive the presenter.
  presenter.rideoff_active = [fight] { return fight->level == 4 && fight->l4.victory > 0; };
  presenter.draw_rideoff_full = [fight, shown](RenderTarget& t) {
    draw_boss_background(t, *shown);
    draw_l4_rideoff(t, *shown, fight->player, fight->l4);
  };
  presenter.draw_rideoff = [fight, shown](RenderTarget& t) { draw_l4_rideoff(t, *shown, fight->player, fight->l4); };
  presenter.stats = deps.stats;
  presenter.surface = &surface;
  presenter.wide = &wide;
  presenter.hud = &hud;
  presenter.canvas = &canvas;
  presenter.hd_cache = &hd_cache;
  presenter.assets = deps.assets;
  presenter.fight = deps.fight;
  surface.overlay.stats = deps.stats;
  surface.stats = deps.stats;
}

RenderTarget BossView::canvas_target() {
  // The HD target needs the canvas still at the surface's scale and a scale above 1. At scale 2
  // that means a width of 640; otherwise drawing falls back to scale 1 with no cache.
  const bool hd = surface_->hd && canvas.width == kArenaWidth * surface_->scale && surface_->scale > 1;
  RenderTarget target = hd ? make_canvas_target(canvas, surface_->scale, &hd_cache, &surface_->hd_profile)
                           : make_canvas_target(canvas, 1, nullptr, nullptr);
  if (hd) target.frame_upscaler = &arena_upscaler;
  target.use_smooth = smooth_pos.active;
  target.smooth_player_x = smooth_pos.x;
  target.smooth_player_y = smooth_pos.y;
  return target;
}

void BossView::render(const ArenaDraw& draw) {
  StageScope timer(deps.stats, &FrameStats::fg_ms);
  RenderTarget target = canvas_target();
  if (draw) draw(target);
}

void BossView::apply_logical_size(const std::string& aspect) {
  LevelSurface& sf = *surface_;
  aspect_ = aspect;
  // Outside the margins a widescreen window shows the arena letterboxed.
  const std::string shown = aspect == "widescreen" ? "keep" : aspect;
  presentation::apply_logical_size(sf.renderer, sf.scale, shown);
  const std::pair<int, int> size = logical_size_for(sf.scale, shown);
  sf.logical = {sf.renderer, size.first, size.second};
  // Widening only happens on an HD surface; the narrow size is the letterboxed one just applied.
  wide.widescreen_mode = sf.hd && aspect == "widescreen";
  wide.narrow_width = size.first;
  wide.narrow_height = size.second;
  // Output sizes are reset before refresh recomputes the wide state from the new narrow size.
  wide.output_width = -1;
  wide.output_height = -1;
  wide.refresh();
}

DisplayInfo BossView::display_info() const {
  DisplayInfo info = read_display_info(surface_->renderer, surface_->window);
  info.aspect = aspect_;
  info.hd = surface_->hd;
  info.hd_scale = surface_->scale;
  info.widescreen_active = wide.active;
  info.widescreen_margin = wide.active ? wide.margin : 0;
  info.wide_native_width = wide.active ? wide.canvas_width : kArenaWidth;
  return info;
}

FrameBuffer BossView::native_frame() const {
  // At scale 1 the canvas is already native and is returned whole.
  if (canvas.width == kArenaWidth) return canvas;
  FrameBuffer out;
  const std::int32_t s = canvas.width / kArenaWidth;
  for (std::int32_t y = 0; y < kArenaHeight; ++y) {
    for (std::int32_t x = 0; x < kArenaWidth; ++x) {
      // Each native pixel takes the top-left pixel of its s-by-s block. At s 2, pixel (10,5) reads
      // canvas (20,10), byte (10*640+20)*4 = 25680.
      const std::size_t from = (static_cast<std::size_t>(y * s) * canvas.width + static_cast<std::size_t>(x * s)) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * kArenaWidth + static_cast<std::size_t>(x)) * 4;
      for (int c = 0; c < 4; ++c) out.rgba[to + c] = canvas.rgba[from + c];
    }
  }
  return out;
}

}  // namespace vardoke::presentation
