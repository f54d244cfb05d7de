#include "presentation/boss/boss_view.h"

#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/display/window.h"
#include "presentation/render/fnv_words.h"

namespace vardoke::presentation {

BossView::BossView(LevelSurface& surface, BossAssets& assets, const systems::BossFight& fight, FrameStats* stats)
    : canvas(surface.hd ? kArenaWidth * surface.scale : kArenaWidth, surface.hd ? kArenaHeight * surface.scale : kArenaHeight),
      surface_(&surface),
      assets_(&assets),
      fight_(&fight),
      stats_(stats) {
  wide.surface = &surface;
  if (hd_hud()) hud.strip = cut_health_bar_strip(assets.arena_frame);
  assets.frame_version += 1;
}

RenderTarget BossView::canvas_target() {
  const bool hd = surface_->hd && canvas.width == kArenaWidth * surface_->scale && surface_->scale > 1;
  RenderTarget target = hd ? make_canvas_target(canvas, surface_->scale, &hd_cache, &surface_->hd_profile)
                           : make_canvas_target(canvas, 1, nullptr, nullptr);
  target.use_smooth = smooth_pos.active;
  target.smooth_player_x = smooth_pos.x;
  target.smooth_player_y = smooth_pos.y;
  return target;
}

void BossView::render(const ArenaDraw& draw) {
  RenderTarget target = canvas_target();
  if (draw) draw(target);
}

void BossView::paint_hud_overlay(bool lives_digits) {
  LevelSurface& sf = *surface_;
  const BossHudState state{fight_->player.lives, systems::boss_health(*fight_)};
  FnvWords key;
  key.add_signed(state.lives);
  key.add_signed(state.health_bar_end);
  key.add_signed(lives_digits ? 1 : 2);
  key.add_signed(wide.active ? wide.margin : 0);
  key.add_signed(wide.active ? wide.canvas_width : kArenaWidth);
  key.add_signed(hud.strip.x0);
  key.add_signed(hud.strip.width);
  for (const std::uint8_t byte : hud.strip.pixels) key.add(byte);
  const std::uint64_t content = key.h == 0 ? 1 : key.h;
  int width = 0;
  int height = 0;
  if (sf.overlay.begin(sf.renderer, sf.text, &width, &height, content)) {
    const HudArea area = hud_area(width, height);
    hud.paint_hd(sf.text, Canvas{&sf.overlay.pixels, width, height}, state, lives_digits, area);
  }
  sf.overlay.end(sf.renderer, sf.logical.width, sf.logical.height);
}

void BossView::present_frame(bool lives_digits, bool present) {
  LevelSurface& sf = *surface_;
  if (present_wide_hd(lives_digits, present)) return;
  if (stats_ != nullptr) stats_->note_present();
  const FrameBuffer* shown = &canvas;
  if (!hd_hud() && lives_digits) {
    // The digits go onto a copy on an HD canvas (they are native pixels), onto the canvas itself otherwise.
    if (canvas.width == kArenaWidth) {
      draw_classic_lives(canvas, *assets_, fight_->player.lives);
    } else {
      shown_ = native_frame();
      draw_classic_lives(shown_, *assets_, fight_->player.lives);
      shown = &shown_;
    }
  }
  SDL_Texture* texture = sf.upload_frame(shown->rgba, kArenaWidth, shown->width != kArenaWidth);
  if (texture == nullptr) return;
  if (wide.active) {
    sf.draw_main_texture(wide.margin);
  } else {
    render_screen_texture(sf.renderer, texture, nullptr);
  }
  if (hd_hud()) paint_hud_overlay(lives_digits);
  if (present) present_renderer(sf.renderer);
}

void BossView::show_frame(const FrameBuffer& frame, bool lives_digits, bool hud_on, bool present) {
  LevelSurface& sf = *surface_;
  if (show_frame_wide(frame, lives_digits, hud_on, present)) return;
  if (stats_ != nullptr) stats_->note_present();
  SDL_Texture* texture = sf.upload_frame(frame.rgba, kArenaWidth, frame.width != kArenaWidth);
  if (texture == nullptr) return;
  if (wide.active) {
    sf.draw_main_texture(wide.margin);
  } else {
    render_screen_texture(sf.renderer, texture, nullptr);
  }
  if (hud_on && hd_hud()) paint_hud_overlay(lives_digits);
  if (present) present_renderer(sf.renderer);
}

bool BossView::save_screenshot(const std::string& path, bool through_present) {
  wide.refresh();
  if (!through_present && wide.active) {
    // The widened arena at its own size: s * (320 + 2m) x 200 * s, the HD HUD painted onto it.
    compose_wide_frame(true);
    const std::int32_t w = wide.canvas_width * surface_->scale;
    const std::int32_t h = kArenaHeight * surface_->scale;
    if (hd_hud()) {
      HudArea area{0, 0, w, h, wide.margin, wide.canvas_width};
      hud.paint_hd(surface_->text, Canvas{&wide_frame_, w, h},
                   BossHudState{fight_->player.lives, systems::boss_health(*fight_)}, true, area);
    }
    return save_rgba_image(wide_frame_.data(), w, h, path);
  }
  if (through_present || surface_->hd) {
    present_frame(true, false);
    return save_renderer_image(surface_->renderer, path);
  }
  FrameBuffer shot = canvas;
  draw_classic_lives(shot, *assets_, fight_->player.lives);
  return save_rgba_image(shot.rgba.data(), shot.width, shot.height, path);
}

void BossView::apply_logical_size(const std::string& aspect) {
  LevelSurface& sf = *surface_;
  aspect_ = aspect;
  // Outside the margins a widescreen window shows the arena letterboxed.
  const std::string shown = aspect == "widescreen" ? "keep" : aspect;
  presentation::apply_logical_size(sf.renderer, sf.scale, shown);
  const std::pair<int, int> size = logical_size_for(sf.scale, shown);
  sf.logical = {sf.renderer, size.first, size.second};
  wide.widescreen_mode = sf.hd && aspect == "widescreen";
  wide.narrow_width = size.first;
  wide.narrow_height = size.second;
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
  if (canvas.width == kArenaWidth) return canvas;
  FrameBuffer out;
  const std::int32_t s = canvas.width / kArenaWidth;
  for (std::int32_t y = 0; y < kArenaHeight; ++y) {
    for (std::int32_t x = 0; x < kArenaWidth; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y * s) * canvas.width + static_cast<std::size_t>(x * s)) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * kArenaWidth + static_cast<std::size_t>(x)) * 4;
      for (int c = 0; c < 4; ++c) out.rgba[to + c] = canvas.rgba[from + c];
    }
  }
  return out;
}

}  // namespace vardoke::presentation
