// The paused arena: widened by the margins in a widescreen window, the menu or its dialog over it.
#include "presentation/boss/boss_arena_presenter.h"
#include "presentation/display/window.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

void BossArenaPresenter::show_pause(const ArenaDraw& draw_fn, const ArenaDraw& second_draw, PauseMenuView& menu) {
  LevelSurface& sf = *surface;
  wide->refresh();
  RenderTarget target = make_frame_target(paused_);
  target.use_smooth = smooth_pos.active;
  target.smooth_player_x = smooth_pos.x;
  target.smooth_player_y = smooth_pos.y;
  if (draw_fn) draw_fn(target);
  // With the face loaded the box and dimming are native pixels and the texts are drawn after the upscale.
  const bool font = font_loaded();
  // In widescreen the arena goes on into the margins, with the sprites that stand in them.
  FrameBuffer widened(0, 0);
  if (sf.hd && wide_path_available() && wide->canvas_width > kArenaWidth) {
    widened = wide_native_canvas([this, &second_draw](RenderTarget& t) {
      t.use_smooth = smooth_pos.active;
      t.smooth_player_x = smooth_pos.x;
      t.smooth_player_y = smooth_pos.y;
      if (second_draw) second_draw(t);
    });
  }
  const bool wide_frame = widened.width == wide->canvas_width && widened.height == kArenaHeight;
  FrameBuffer& shown = wide_frame ? widened : paused_;
  if (menu.confirm_open() || menu.has_items()) menu.draw_native(shown, !font);
  if (wide_frame) {
    SDL_Texture* texture = sf.upload_frame(shown.rgba, wide->canvas_width, false);
    if (texture == nullptr) return;
    show_wide_texture(texture);
  } else {
    SDL_Texture* texture = sf.upload_frame(shown.rgba, kArenaWidth, false);
    if (texture == nullptr) return;
    if (wide->active) {
      sf.draw_main_texture(wide->margin);
    } else {
      render_screen_texture(sf.renderer, texture, nullptr);
    }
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

void BossArenaPresenter::paint_pause_overlay(const Canvas& out, PauseMenuView& menu) {
  LevelSurface& sf = *surface;
  // A logical size of 0 x 0 ("stretch") fills the whole canvas.
  HudArea area = fitted_area(out.width, out.height, sf.logical.width, sf.logical.height);
  area.margin = wide->active ? wide->margin : 0;
  area.native_width = wide->active ? wide->canvas_width : kArenaWidth;
  hud->paint_hd(sf.text, out, hud_state(), true, area);
  // The menu stands over the arena itself, not over the margins.
  ViewRect rect{area.x, area.y, area.width, area.height};
  if (wide->active) {
    rect = letterbox_rect(out.width, out.height, sf.logical.width, sf.logical.height, sf.scale * wide->margin,
                          sf.scale * kArenaWidth);
  }
  menu.draw_hd(out, sf.text, rect);
}

}  // namespace vardoke::presentation
