// The paused arena as the boss view shows it.
#include "presentation/boss/boss_view.h"
#include "presentation/display/present.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {

void BossView::show_pause(const ArenaDraw& draw, PauseMenuView& menu) {
  LevelSurface& sf = *surface_;
  wide.refresh();
  RenderTarget target = make_frame_target(paused_);
  target.use_smooth = smooth_pos.active;
  target.smooth_player_x = smooth_pos.x;
  target.smooth_player_y = smooth_pos.y;
  if (draw) draw(target);
  // With the face loaded the box and dimming are native pixels and the texts are drawn after the upscale.
  const bool font = hd_hud();
  if (menu.confirm_open() || menu.has_items()) menu.draw_native(paused_, !font);
  SDL_Texture* texture = sf.upload_frame(paused_.rgba, kArenaWidth, false);
  if (texture == nullptr) return;
  if (wide.active) {
    sf.draw_main_texture(wide.margin);
  } else {
    render_screen_texture(sf.renderer, texture, nullptr);
  }
  if (!font) return;
  int width = 0;
  int height = 0;
  // Key 0: the menu is drawn again on every paused frame.
  if (sf.overlay.begin(sf.renderer, sf.text, &width, &height, 0)) {
    paint_pause_overlay(Canvas{&sf.overlay.pixels, width, height}, menu);
  }
  sf.overlay.end(sf.renderer, sf.logical.width, sf.logical.height);
}

void BossView::paint_pause_overlay(const Canvas& canvas, PauseMenuView& menu) {
  LevelSurface& sf = *surface_;
  // A logical size of 0 x 0 ("stretch") fills the whole canvas.
  const HudArea area = hud_area(canvas.width, canvas.height);
  const BossHudState state{fight_->player.lives, systems::boss_health(*fight_)};
  hud.paint_hd(sf.text, canvas, state, true, area);
  // The menu stands over the arena itself, not over the margins.
  const std::int64_t n = area.native_width > 0 ? area.native_width : kArenaWidth;
  const auto x = static_cast<std::int32_t>(area.x + std::int64_t{area.margin} * area.width / n);
  const auto w = static_cast<std::int32_t>(std::int64_t{kArenaWidth} * area.width / n);
  menu.draw_hd(canvas, sf.text, ViewRect{x, area.y, w, area.height});
}

}  // namespace vardoke::presentation
