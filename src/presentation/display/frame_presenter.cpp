/*
 * Turns a finished game frame into a picture on screen. draw_hud paints the classic HUD or the
 * intro sprites into the frame. present() sends the frame to present_hd (widescreen, HD canvas or
 * upscale paths) or to the plain upload, and finish() draws the filled texture, the text overlay,
 * any screenshot and the swap. present_dirty is a partial-upload variant driven by a draw log, and
 * present_pause_menu composes the paused world and menu; its pause_menu and pause_shot fields are
 * set around that single present() call so that finish() and overlay_pass() see them.
 */
#include "presentation/display/frame_presenter.h"

#include <algorithm>
#include <cstdio>

#include "presentation/display/opaque_texture.h"
#include "enhance/upscale.h"
#include "presentation/render/fnv_words.h"
#include "presentation/display/image_files.h"
#include "presentation/render/level_hud.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/present.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/render_target.h"
#include "presentation/render/sprite_ids.h"
#include "presentation/render/sprite_text.h"
#include "presentation/display/stage_timing.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/display/window.h"
#include "presentation/render/world_frame.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// The toast's row in native pixels; its shadow is drawn one pixel right and one pixel down.
constexpr std::int32_t kToastY = 40;
constexpr std::int32_t kIntroSpritesFirst = 2;   // the start sprites show while the countdown is 2..17
constexpr std::int32_t kIntroSpritesLast = 17;
// The overlay key's last word tells a centred picture from a widescreen one.
constexpr std::uint64_t kKeyWidescreen = 2;
constexpr std::uint64_t kKeyPlain = 3;

// Callers compare this with rgba.size() to reject frames whose buffer disagrees with their stated
// size.
std::size_t frame_bytes(std::int32_t w, std::int32_t h) {
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
}

// The centre 320 columns of a wider native frame.
std::vector<std::uint8_t> centre_columns(const FrameBuffer& frame) {
  std::vector<std::uint8_t> out(frame_bytes(kNativeWidth, kNativeHeight));
  // Example: a 400-column frame gives left = (400 - 320) / 2 = 40, so columns 40 through 359 are
  // kept.
  const std::int32_t left = (frame.width - kNativeWidth) / 2;
  for (std::int32_t y = 0; y < kNativeHeight; ++y) {
    const auto* src = frame.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                           static_cast<std::size_t>(left)) * 4u;
    std::copy(src, src + kNativeWidth * 4, out.begin() + static_cast<std::ptrdiff_t>(y) * kNativeWidth * 4);
  }
  return out;
}

}  // namespace

// In HD, only the two level-start sprites are drawn, and only while no text face is loaded and the
// intro countdown lies within 2..17; the HD HUD texts come from the overlay pass instead. Without
// HD, the classic sprite HUD and any toast go into the native frame.
void FramePresenter::draw_hud(FrameBuffer& frame) {
  if (surface == nullptr || state == nullptr || assets == nullptr) return;
  const systems::SystemsState& s = *state;
  if (surface->hd) {
    if (surface->text_loaded() || s.intro_countdown < kIntroSpritesFirst || s.intro_countdown > kIntroSpritesLast) return;
    // A frame exactly scale times 320 columns wide is treated as the HD canvas and drawn through a
    // scaled target; any other width gets a plain frame target.
    const bool canvas = frame.width == kNativeWidth * surface->scale;
    RenderTarget target = canvas ? make_canvas_target(frame, surface->scale, hd_cache, &surface->hd_profile)
                                 : make_frame_target(frame);
    const auto& sheet = assets->sprites;
    if (sheet.size() > kLevelStartSprite) target.draw_sprite(sheet[kLevelStartSprite], assets->palette, 128, 100, false);
    if (sheet.size() > kLevelStartSprite2) target.draw_sprite(sheet[kLevelStartSprite2], assets->palette, 162, 97, false);
    return;
  }
  // A default-constructed SpriteFont is used when font is null, so draw_level_hud and the width
  // measure get a reference either way.
  static const SpriteFont no_font;
  const SpriteFont& sprite_font = font != nullptr ? *font : no_font;
  draw_level_hud(frame, s, sprite_font, assets->sprites, assets->palette, false);
  if (const char* notice = surface->toast_text()) {
    // The toast is centred on the 320 columns: a 100-pixel-wide notice starts at x = 110. An ok
    // toast is white; any other toast gets the second colour.
    const std::int32_t x = (kNativeWidth - sprite_text_width(sprite_font, notice)) / 2;
    const bool ok = surface->toast->ok;
    draw_sprite_text_rgb(frame, sprite_font, x + 1, kToastY + 1, notice, formats::Rgb{0, 0, 0});
    draw_sprite_text_rgb(frame, sprite_font, x, kToastY, notice, ok ? formats::Rgb{255, 255, 255} : formats::Rgb{255, 85, 85});
  }
}

// Returns true only when the wide texture received the picture, which tells finish() which texture
// to draw. The cases are tried in order. A native wide frame whose wide texture exists is upscaled
// whole. An HD canvas is uploaded as it is. A 320-column native frame, or the centre of a wide
// one, is upscaled into the main texture. Any other size is reported and not uploaded.
bool FramePresenter::present_hd(FrameBuffer& frame, const EnhancedHudLayout* layout) {
  LevelSurface& sf = *surface;
  const int s = sf.scale;
  const bool wide_active = widescreen != nullptr && widescreen->active;
  const std::int32_t wide_w = wide_active ? widescreen->canvas_width : kNativeWidth;
  const bool native_wide = frame.width == wide_w && frame.height == kNativeHeight && frame.rgba.size() == frame_bytes(wide_w, kNativeHeight);
  // A canvas width of 320 falls through to the main-texture paths below even when widescreen is
  // active.
  if (wide_active && wide_w != kNativeWidth && native_wide && sf.wide_texture(wide_w) != nullptr) {
    std::vector<std::uint8_t> up = enhance::upscale_rgba(frame.rgba, wide_w, kNativeHeight, s, sf.hd_profile);
    // The layout is painted after upscaling and is given the widescreen margin; the main-texture
    // paths pass 0.
    if (layout != nullptr) paint_hud_layout({&up, wide_w * s, kNativeHeight * s}, s, *layout, widescreen->margin);
    StageScope timer(stats, &FrameStats::upload_ms);
    SDL_Texture* texture = sf.wide_texture(wide_w);
    update_opaque_texture(texture, nullptr, up.data(), wide_w * s * 4);
    sf.remember_upload(texture, up.data(), up.size(), nullptr);
    return true;
  }
  const bool hd_canvas = frame.width == kNativeWidth * s && frame.height == kNativeHeight * s &&
                         frame.rgba.size() == frame_bytes(kNativeWidth * s, kNativeHeight * s);
  if (hd_canvas) {
    if (layout != nullptr) paint_hud_layout({&frame.rgba, frame.width, frame.height}, s, *layout, 0);
    StageScope timer(stats, &FrameStats::upload_ms);
    update_opaque_texture(sf.main_texture, nullptr, frame.rgba.data(), kNativeWidth * s * 4);
    sf.remember_upload(sf.main_texture, frame.rgba.data(), frame.rgba.size(), nullptr);
    return false;
  }
  std::vector<std::uint8_t> native;
  if (frame.width == kNativeWidth && frame.height == kNativeHeight && frame.rgba.size() == frame_bytes(kNativeWidth, kNativeHeight)) {
    native = frame.rgba;
  } else if (native_wide) {
    native = centre_columns(frame);  // a wide frame without its wide texture shows its centre
  } else {
    // Example: at scale 3 the canvas path needs exactly 960 columns, so a 640-column frame that is
    // neither native nor wide ends here.
    std::fprintf(stderr, "video: a %dx%d frame cannot be presented at scale %d; not shown\n", frame.width, frame.height, s);
    return false;
  }
  std::vector<std::uint8_t> up = enhance::upscale_rgba(native, kNativeWidth, kNativeHeight, s, sf.hd_profile);
  if (layout != nullptr) paint_hud_layout({&up, kNativeWidth * s, kNativeHeight * s}, s, *layout, 0);
  StageScope timer(stats, &FrameStats::upload_ms);
  update_opaque_texture(sf.main_texture, nullptr, up.data(), kNativeWidth * s * 4);
  sf.remember_upload(sf.main_texture, up.data(), up.size(), nullptr);
  return false;
}

// Refreshes the widescreen layout before anything else, so the size checks in present_hd use the
// current margin. The HD text layout is built only when it is asked for and a game state is known.
void FramePresenter::present(FrameBuffer& frame, bool with_hud_layout, bool do_present) {
  if (surface == nullptr) return;
  StageScope timer(stats, &FrameStats::present_ms);
  if (stats != nullptr) stats->note_present();
  if (widescreen != nullptr) widescreen->update_layout();
  std::optional<EnhancedHudLayout> layout;
  if (with_hud_layout && state != nullptr) layout = surface->hd_hud_layout(*state);
  const EnhancedHudLayout* shown = layout ? &*layout : nullptr;
  bool wide = false;
  if (surface->hd) {
    wide = present_hd(frame, shown);
  } else {
    // Outside HD, the picker hook paints straight into the frame before the upload.
    if (picker_open() && picker_frame_hook) picker_frame_hook(frame);
    StageScope upload(stats, &FrameStats::upload_ms);
    const bool native = frame.width == kNativeWidth && frame.height == kNativeHeight;
    // If the upload yields no texture, the frame is dropped before finish(), so nothing is drawn
    // or swapped.
    if (surface->upload_frame(frame.rgba, kNativeWidth, !native) == nullptr) return;
  }
  finish(wide, shown, do_present);
}

// Damage is computed only when dirty redraws are on, the previous call uploaded, and the source
// key is unchanged; in every other case upload_dirty gets null rects.
void FramePresenter::present_dirty(FrameBuffer& canvas, const std::vector<DrawLogEntry>& draw_log, std::uint64_t source_key) {
  if (surface == nullptr || state == nullptr) return;
  StageScope timer(stats, &FrameStats::present_ms);
  if (stats != nullptr) stats->note_present();
  if (widescreen != nullptr) widescreen->update_layout();
  const int s = surface->scale;
  std::optional<EnhancedHudLayout> layout = surface->hd_hud_layout(*state);
  hud_rects.clear();
  if (layout) {
    paint_hud_layout({&canvas.rgba, canvas.width, canvas.height}, s, *layout, 0);
    // The HUD text rectangles serve as the tracker's extra damage, so text that moved or vanished
    // counts as damage too.
    collect_hud_rects(hud_rects, *layout, s, 0, kNativeWidth * s, kNativeHeight * s);
  }
  const std::vector<PixelRect>* rects = nullptr;
  if (render_switches.dirty && has_previous && source_key == last_source_key) rects = damage.damage(draw_log, hud_rects);
  bool uploaded = false;
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    uploaded = surface->upload_dirty(canvas.rgba, kNativeWidth, rects, this);
  }
  // The logs are stored after every call, even one without damage, so the next frame has a
  // baseline. has_previous follows whether this upload succeeded.
  damage.prev_log = draw_log;
  damage.prev_extra = hud_rects;
  last_source_key = source_key;
  has_previous = uploaded;
  surface->verify_dirty(canvas.rgba, kNativeWidth);
  // wide is passed as false, so finish() draws the main texture, with margins when widescreen is
  // active.
  finish(false, layout ? &*layout : nullptr, true);
}

void FramePresenter::present_pause_menu(PauseMenuView& menu, const char* shot_path) {
  if (surface == nullptr || state == nullptr || assets == nullptr) return;
  if (widescreen != nullptr) widescreen->update_layout();
  FrameBuffer picture;
  RenderTarget target = make_frame_target(picture);
  // The paused picture is composed afresh from the game state into a native FrameBuffer on each
  // call.
  compose_world_frame(target, *state, *assets, true);
  // In widescreen the margins go on around the paused picture first, so that the menu's tint covers
  // them too; the box is centred in the wide picture, which is the centre of the game area.
  if (widescreen != nullptr && widescreen->active && widescreen->canvas_width > kNativeWidth && widescreen->margins_allowed()) {
    FrameBuffer wide(widescreen->canvas_width, kNativeHeight);
    widescreen->compose_plain_wide(picture, wide.rgba);
    picture = std::move(wide);
  }
  // Without a text face the menu draws its texts in native pixels. With one, the texts are left to
  // overlay_pass, which draws the menu or its confirmation.
  const bool classic_menu = !surface->text_loaded();
  if (menu.confirm_open() || menu.has_items()) menu.draw_native(picture, classic_menu);
  // finish() reads these for the screenshot and overlay_pass() reads them for the menu. They are
  // cleared right after, so later frames draw no stale menu.
  pause_menu = &menu;
  pause_shot = shot_path;
  present(picture, true, true);
  pause_menu = nullptr;
  pause_shot = nullptr;
}

// Draws the filled texture: the wide texture when present_hd says so, the main texture with
// margins when widescreen is active, and the main texture alone otherwise. The overlay, the
// screenshot and the swap follow, in that order.
void FramePresenter::finish(bool wide, const EnhancedHudLayout* layout, bool do_present) {
  LevelSurface& sf = *surface;
  const bool wide_active = widescreen != nullptr && widescreen->active;
  if (wide) {
    render_screen_texture(sf.renderer, wide_active ? sf.wide_texture(widescreen->canvas_width) : nullptr, nullptr);
  } else if (wide_active) {
    sf.draw_main_texture(widescreen->margin);
  } else {
    render_screen_texture(sf.renderer, sf.main_texture, nullptr);
  }
  overlay_pass(layout);
  // A pending screenshot request wins over the pause shot, and it is cleared once tried, whether
  // or not saving worked.
  std::string* pending = pending_shot != nullptr && !pending_shot->empty() ? pending_shot : nullptr;
  const std::string path = pending != nullptr ? *pending : (pause_shot != nullptr ? pause_shot : "");
  if (!path.empty()) {
    if (!save_renderer_image(sf.renderer, path)) std::fprintf(stderr, "video: could not save the screenshot %s\n", path.c_str());
    if (pending != nullptr) pending->clear();
  }
  if (do_present) {
    StageScope swap(stats, &FrameStats::swap_ms);
    present_renderer(sf.renderer);
  }
}

// Draws the HD text layer through the surface's overlay. A key of 0 means the overlay is drawn
// again every time. A non-zero key lets begin() keep the previous pixels while the HUD, the
// logical size and the widescreen state are unchanged.
void FramePresenter::overlay_pass(const EnhancedHudLayout* layout) {
  LevelSurface& sf = *surface;
  const bool text_ok = sf.text_loaded();
  const bool hook_on = picker_open() && text_ok;
  const bool menu_on = pause_menu != nullptr && text_ok && !pause_menu->confirm_open() && pause_menu->has_items();
  const bool confirm_on = pause_menu != nullptr && text_ok && pause_menu->confirm_open();
  if (layout == nullptr && !hook_on && !menu_on && !confirm_on) return;
  const bool wide_active = widescreen != nullptr && widescreen->active;
  std::uint64_t key = 0;
  // A key is made only for a plain HUD; the picker and the menu change without changing the
  // layout, so they always take key 0.
  if (!hook_on && !menu_on && !confirm_on && layout != nullptr && widescreen != nullptr) {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(sf.renderer, &ow, &oh);
    const std::uint64_t hud = widescreen->hud_key(*layout, ow, oh);
    if (hud != 0) {
      FnvWords h;
      h.add(hud);
      h.add_signed(sf.logical.width);
      h.add_signed(sf.logical.height);
      h.add(wide_active ? kKeyWidescreen : kKeyPlain);
      // 0 is kept for "always redraw", so a hash that happens to be 0 is turned into 1.
      key = h.h == 0 ? 1 : h.h;
    }
  }
  int w = 0;
  int h = 0;
  const bool redraw = sf.overlay.begin(sf.renderer, sf.text, &w, &h, key);
  if (redraw) {
    draw_overlay_content({&sf.overlay.pixels, w, h}, layout, hook_on, menu_on || confirm_on);
  } else if (key == 0) {
    return;
  }
  sf.overlay.end(sf.renderer, sf.logical.width, sf.logical.height);
}

// Finds the game picture's rectangle inside the overlay canvas. Then it draws the layout texts
// scaled into that rectangle, followed by the banner hook, the picker hook and the pause menu.
void FramePresenter::draw_overlay_content(const Canvas& canvas, const EnhancedHudLayout* layout, bool hook_on, bool menu_on) {
  LevelSurface& sf = *surface;
  const int lw = sf.logical.width;
  const int lh = sf.logical.height;
  ViewRect view{0, 0, canvas.width, canvas.height};
  if (widescreen != nullptr && widescreen->active) {
    view = letterbox_rect(canvas.width, canvas.height, lw, lh, widescreen->margin * sf.scale, kNativeWidth * sf.scale);
  } else if (lw > 0 && lh > 0) {
    // Letterboxing by cross-multiplying. Example: a 1920x1080 canvas with a 960x600 logical size
    // gives 1036800 < 1152000. So view.w = 1080 * 960 / 600 = 1728, view.h = 1080 and view.x = 96.
    if (static_cast<std::int64_t>(canvas.height) * lw < static_cast<std::int64_t>(canvas.width) * lh) {
      view.w = static_cast<std::int32_t>(static_cast<std::int64_t>(canvas.height) * lw / lh);
      view.h = canvas.height;
    } else {
      view.w = canvas.width;
      view.h = static_cast<std::int32_t>(static_cast<std::int64_t>(canvas.width) * lh / lw);
    }
    view.x = (canvas.width - view.w) / 2;
    view.y = (canvas.height - view.h) / 2;
  }
  if (layout != nullptr) {
    // The text size is set to a fortieth of the view width for the layout texts and restored
    // afterwards, so other users of sf.text keep their size.
    const int kept = sf.text.pixel_size;
    const bool empty = view.w <= 0 || view.h <= 0;
    // An empty view falls back to the whole canvas, so the texts still get a non-zero area.
    const ViewRect v = empty ? ViewRect{0, 0, canvas.width, canvas.height} : view;
    sf.text.set_pixel_size(std::max(1, v.w / 40));
    for (const auto& item : layout->texts) {
      // Layout coordinates are native pixels. Example: x = 160 in a 1728-wide view at x 96 lands
      // at 96 + 864 = 960.
      const auto x = v.x + static_cast<std::int32_t>(item.x * static_cast<double>(v.w) / kNativeWidth + 0.5);
      const auto y = v.y + static_cast<std::int32_t>(item.y * static_cast<double>(v.h) / kNativeHeight + 0.5);
      sf.text.draw_text(canvas, x, y, item.text, {item.r, item.g, item.b});
    }
    sf.text.set_pixel_size(kept);
    // The banner hook runs only when there is a layout, and after the texts.
    if (banner_overlay_hook) banner_overlay_hook(canvas);
  }
  if (hook_on && picker_overlay_hook) picker_overlay_hook(canvas);
  // The menu gets the letterboxed view itself, not the fallback used for the texts.
  if (menu_on) pause_menu->draw_hd(canvas, sf.text, view);
}

}  // namespace vardoke::presentation
