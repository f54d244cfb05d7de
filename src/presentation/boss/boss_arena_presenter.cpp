/*
 * Drives the boss fight's output, frame by frame. present_frame picks the ride-off, the wide HD
 * path or present_native; present_given_frame shows a composed frame; upload_and_show pushes a
 * wide canvas. Each path uploads a texture to the surface and draws it, either offset by the
 * margin or over the whole screen. When the font is loaded it paints the HD HUD overlay, and it
 * ends in present_now, which takes any pending screenshot before presenting. The pointer members
 * are dereferenced unchecked, so the owner must set them before the first call.
 */
#include "presentation/boss/boss_arena_presenter.h"

#include "enhance/upscale.h"
#include "presentation/arena/arena_draw.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/display/stage_timing.h"
#include "presentation/display/window.h"
#include "presentation/render/fnv_words.h"

namespace vardoke::presentation {

BossArenaPresenter::BossArenaPresenter(const std::vector<std::uint8_t>& arena_frame, ArenaSmoothPos& smooth)
    : picture(arena_frame), smooth_pos(smooth) {}

// Qualified so that it names the free function, not this member.
void BossArenaPresenter::take_pending_shot() { presentation::take_pending_shot(surface->renderer, pending_shot); }

void BossArenaPresenter::present_now() {
  take_pending_shot();
  StageScope swap(stats, &FrameStats::swap_ms);
  present_renderer(surface->renderer);
}

void BossArenaPresenter::show_wide_texture(SDL_Texture* texture) {
  // The surface makes its textures opaque (no blending) once, when it creates them.
  render_screen_texture(surface->renderer, texture, nullptr);
}

BossHudState BossArenaPresenter::hud_state() const {
  return BossHudState{fight->player.lives, systems::boss_health(*fight)};
}

void BossArenaPresenter::present_frame(bool present) {
  wide->refresh();
  // rideoff_active may be unset; it is called only when set.
  if (wide->active && rideoff_active && rideoff_active()) {
    // The ride-off leaves the arena: drawn whole into the native frame the fade may start from.
    RenderTarget native = make_frame_target(wide->last_frame);
    // Draws into wide->last_frame, which present_given_frame then widens or shows as it is.
    if (draw_rideoff_full) draw_rideoff_full(native);
    if (wide_path_available()) {
      present_wide_hd(draw_rideoff, true, present);
    } else {
      // Passes last_frame itself, so present_given_frame sees the same address and skips the copy.
      present_given_frame(wide->last_frame, true, present, true);
    }
    return;
  }
  if (wide->active && wide_path_available()) {
    present_wide_hd(draw, true, present);
    return;
  }
  present_native(true, present);
}

void BossArenaPresenter::draw_digits(RenderTarget& target) {
  digits_.draw(target, *assets, fight->player.lives);
}

void BossArenaPresenter::present_native(bool lives_digits, bool present) {
  StageScope whole(stats, &FrameStats::present_ms);
  if (stats != nullptr) stats->note_present();
  wide->refresh();
  LevelSurface& sf = *surface;
  // Classic digits only without the font; with it, the HUD overlay shows the lives. A 320-wide
  // canvas takes them natively, an upscaled one through an HD target at the surface scale.
  if (!font_loaded() && lives_digits) {
    if (canvas->width == kArenaWidth) {
      draw_classic_lives(*canvas, *assets, fight->player.lives);
    } else {
      RenderTarget target = make_canvas_target(*canvas, sf.scale, hd_cache, &sf.hd_profile);
      draw_digits(target);
    }
  }
  SDL_Texture* texture = nullptr;
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    texture = sf.upload_frame(canvas->rgba, kArenaWidth, canvas->width != kArenaWidth);
  }
  if (texture == nullptr) return;
  if (wide->active) {
    // With the margins on, the 320-wide texture is drawn offset by the margin, and the HUD spans
    // the whole wide canvas.
    sf.draw_main_texture(wide->margin);
    if (font_loaded()) paint_hud_overlay(lives_digits, wide->margin, wide->canvas_width);
  } else {
    render_screen_texture(sf.renderer, texture, nullptr);
    if (font_loaded()) paint_hud_overlay(lives_digits, 0, kArenaWidth);
  }
  if (present) present_now();
}

void BossArenaPresenter::present_given_frame(const FrameBuffer& frame, bool lives_digits, bool present, bool hud_on) {
  StageScope whole(stats, &FrameStats::present_ms);
  if (stats != nullptr) stats->note_present();
  wide->refresh();
  // The latest given frame is kept as the last frame; the copy is skipped when the caller passed
  // that very buffer.
  if (&frame != &wide->last_frame) wide->last_frame = frame;
  LevelSurface& sf = *surface;
  // Only an exact 320x200 frame can be widened; any other size is uploaded as given.
  const bool native = frame.width == kArenaWidth && frame.height == kArenaHeight;
  if (native && wide_path_available()) {
    compose_wide(frame, nullptr);
    // Upscales the wide native picture into given_ at the surface scale: a 400-wide canvas at
    // scale 3 becomes 1200x600.
    enhance::upscale_rgba_into(wide_native_, wide->canvas_width, kArenaHeight, sf.scale, sf.hd_profile, given_);
    SDL_Texture* texture = nullptr;
    {
      StageScope upload(stats, &FrameStats::upload_ms);
      texture = sf.upload_frame(given_, wide->canvas_width, true);
    }
    if (texture == nullptr) return;
    show_wide_texture(texture);
    if (hud_on && font_loaded()) paint_hud_overlay(lives_digits, wide->margin, wide->canvas_width);
    if (present) present_now();
    return;
  }
  SDL_Texture* texture = nullptr;
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    texture = sf.upload_frame(frame.rgba, kArenaWidth, !native);
  }
  if (texture == nullptr) return;
  // Margins without a wide texture: the arena stands in the middle of the wide logical area.
  if (wide->active) {
    sf.draw_main_texture(wide->margin);
  } else {
    render_screen_texture(sf.renderer, texture, nullptr);
  }
  if (hud_on && font_loaded()) {
    paint_hud_overlay(lives_digits, wide->active ? wide->margin : 0, wide->active ? wide->canvas_width : kArenaWidth);
  }
  if (present) present_now();
}

void BossArenaPresenter::upload_and_show(const std::vector<std::uint8_t>& pixels, bool lives_digits, bool present,
                                         bool hud_on, const std::vector<PixelRect>* rects) {
  if (stats != nullptr) stats->note_present();
  LevelSurface& sf = *surface;
  const std::int32_t width = wide->active ? wide->canvas_width : kArenaWidth;
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    // Compares addresses: only the dirty canvas's own buffer gets a rectangle upload, and any
    // other buffer goes up whole.
    if (&pixels == &dirty_canvas.canvas) {
      // The texture's record knows whether it holds the canvas's last frame; else it takes it whole.
      if (!sf.upload_dirty(pixels, width, rects, &dirty_canvas)) return;
    } else if (sf.upload_frame(pixels, width, true) == nullptr) {
      return;
    }
  }
  // Looked up by width, since the dirty upload returns no texture.
  show_wide_texture(sf.texture_for(width));
  if (hud_on && font_loaded()) paint_hud_overlay(lives_digits, wide->active ? wide->margin : 0, width);
  if (present) present_now();
}

void BossArenaPresenter::paint_hud_overlay(bool lives_digits, std::int32_t margin, std::int32_t width) {
  LevelSurface& sf = *surface;
  const BossHudState state = hud_state();
  // Hashes everything the HUD shows and where it stands, the strip's pixels included; the overlay
  // repaints only when this key changes.
  FnvWords key;
  key.add_signed(state.lives);
  key.add_signed(state.health_bar_end);
  // The two digit modes hash to different values.
  key.add_signed(lives_digits ? 1 : 2);
  key.add_signed(margin);
  key.add_signed(width);
  key.add_signed(hud->strip.x0);
  key.add_signed(hud->strip.width);
  for (const std::uint8_t byte : hud->strip.pixels) key.add(byte);
  // A hash of 0 is moved to 1, because key 0 makes the overlay repaint on every frame, as the
  // pause menu uses it.
  const std::uint64_t content = key.h == 0 ? 1 : key.h;
  int w = 0;
  int h = 0;
  if (sf.overlay.begin(sf.renderer, sf.text, &w, &h, content)) {
    HudArea area = fitted_area(w, h, sf.logical.width, sf.logical.height);
    area.margin = margin;
    area.native_width = width;
    hud->paint_hd(sf.text, Canvas{&sf.overlay.pixels, w, h}, state, lives_digits, area);
  }
  sf.overlay.end(sf.renderer, sf.logical.width, sf.logical.height);
}

bool BossArenaPresenter::save_screenshot(const std::string& path, bool through_present) {
  LevelSurface& sf = *surface;
  if (through_present) {
    // Draws the frame without presenting it, then reads the renderer back.
    present_frame(false);
    return save_renderer_image(sf.renderer, path);
  }
  wide->refresh();
  if (wide->active && wide_path_available()) {
    // The widened arena at its own size, the HUD painted onto it.
    const bool rideoff = rideoff_active && rideoff_active();
    std::vector<std::uint8_t> shot = render_wide_frame(rideoff ? draw_rideoff : draw);
    // Matches render_wide_frame's size: canvas width × scale by 200 × scale.
    const std::int32_t w = wide->canvas_width * sf.scale;
    const std::int32_t h = kArenaHeight * sf.scale;
    if (font_loaded()) {
      hud->paint_hd(sf.text, Canvas{&shot, w, h}, hud_state(), true, HudArea{0, 0, w, h, wide->margin, wide->canvas_width});
    } else {
      RenderTarget target = wide_target(shot);
      draw_digits(target);
    }
    return save_rgba_image(shot.data(), w, h, path);
  }
  if (sf.hd) {
    // HD without the wide path: the native path draws into the renderer, unpresented, and the
    // renderer is read back.
    present_native(true, false);
    return save_renderer_image(sf.renderer, path);
  }
  // A copy, so the lives digits are not left in the live canvas.
  FrameBuffer shot = *canvas;
  draw_classic_lives(shot, *assets, fight->player.lives);
  return save_rgba_image(shot.rgba.data(), shot.width, shot.height, path);
}

}  // namespace vardoke::presentation
