// The boss arena in a widescreen window: the arena picture continued into the side margins, the tick's
// canvas in the middle.
#include <cstring>

#include "enhance/upscale.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/present.h"
#include "presentation/display/window.h"
#include "presentation/render/widescreen/widened_picture.h"

namespace vardoke::presentation {

namespace {

// The margins mirror the arena's edges and fade to a tenth of their brightness at the window's edges.
constexpr float kMarginEdgeBrightness = 0.1f;

}  // namespace

void BossView::compose_wide(const FrameBuffer& centre) {
  WideCanvasParams params;
  params.edge_brightness = kMarginEdgeBrightness;
  compose_wide_canvas(wide_native_, wide.margin, centre, nullptr, nullptr, params);
}

void BossView::compose_wide_frame(bool lives_digits) {
  LevelSurface& sf = *surface_;
  const std::int32_t s = sf.scale;
  // The darkened health columns change the arena frame (and so the mirrored margins): the background
  // is made again then, else the bar would never drain in the margins' mirror.
  if (wide_background_margin_ != wide.margin || wide_background_profile_ != sf.hd_profile ||
      wide_background_frame_ != assets_->frame_version) {
    FrameBuffer picture;
    if (assets_->arena_frame.size() >= picture.rgba.size()) {
      std::memcpy(picture.rgba.data(), assets_->arena_frame.data(), picture.rgba.size());
    }
    compose_wide(picture);
    enhance::upscale_rgba_into(wide_native_, wide.canvas_width, kArenaHeight, s, sf.hd_profile, wide_background_);
    wide_background_margin_ = wide.margin;
    wide_background_profile_ = sf.hd_profile;
    wide_background_frame_ = assets_->frame_version;
  }
  wide_frame_ = wide_background_;
  const std::vector<std::uint8_t>* centre = &canvas.rgba;
  std::int32_t centre_width = canvas.width;
  if (!hd_hud() && lives_digits) {
    // The digits are native pixels: drawn on a 320x200 copy that is then upscaled like the arena.
    shown_ = native_frame();
    draw_classic_lives(shown_, *assets_, fight_->player.lives);
    enhance::upscale_rgba_into(shown_.rgba, kArenaWidth, kArenaHeight, s, sf.hd_profile, centre_up_);
    centre = &centre_up_;
    centre_width = kArenaWidth * s;
  }
  const std::size_t wide_row = static_cast<std::size_t>(wide.canvas_width) * static_cast<std::size_t>(s) * 4;
  const std::size_t centre_row = static_cast<std::size_t>(centre_width) * 4;
  const std::size_t rows = static_cast<std::size_t>(kArenaHeight) * static_cast<std::size_t>(s);
  const std::size_t left = static_cast<std::size_t>(wide.margin) * static_cast<std::size_t>(s) * 4;
  if (centre_width != kArenaWidth * s || centre->size() < centre_row * rows || wide_frame_.size() < wide_row * rows) return;
  for (std::size_t y = 0; y < rows; ++y) {
    std::memcpy(wide_frame_.data() + y * wide_row + left, centre->data() + y * centre_row, centre_row);
  }
}

bool BossView::present_wide_hd(bool lives_digits, bool present) {
  LevelSurface& sf = *surface_;
  wide.refresh();
  if (!wide.active || sf.wide_texture(wide.canvas_width) == nullptr) return false;
  if (stats_ != nullptr) stats_->note_present();
  compose_wide_frame(lives_digits);
  SDL_Texture* texture = sf.upload_frame(wide_frame_, wide.canvas_width, true);
  if (texture == nullptr) return true;
  render_screen_texture(sf.renderer, texture, nullptr);
  if (hd_hud()) paint_hud_overlay(lives_digits);
  if (present) present_renderer(sf.renderer);
  return true;
}

bool BossView::show_frame_wide(const FrameBuffer& frame, bool lives_digits, bool hud_on, bool present) {
  LevelSurface& sf = *surface_;
  wide.refresh();
  if (!wide.active || frame.width != kArenaWidth || sf.wide_texture(wide.canvas_width) == nullptr) return false;
  if (stats_ != nullptr) stats_->note_present();
  compose_wide(frame);
  enhance::upscale_rgba_into(wide_native_, wide.canvas_width, kArenaHeight, sf.scale, sf.hd_profile, wide_frame_);
  SDL_Texture* texture = sf.upload_frame(wide_frame_, wide.canvas_width, true);
  if (texture == nullptr) return true;
  render_screen_texture(sf.renderer, texture, nullptr);
  if (hud_on && hd_hud()) paint_hud_overlay(lives_digits);
  if (present) present_renderer(sf.renderer);
  return true;
}

HudArea BossView::hud_area(std::int32_t width, std::int32_t height) const {
  const LevelSurface& sf = *surface_;
  HudArea area = fitted_area(width, height, sf.logical.width, sf.logical.height);
  if (wide.active) {
    area.margin = wide.margin;
    area.native_width = wide.canvas_width;
  }
  return area;
}

}  // namespace vardoke::presentation
