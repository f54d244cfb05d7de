// Presenting a platform level's frames through the wide texture: the steady path over the cached HD
// panorama, the native fallback, ready wide canvases, and the HUD texts on the HD overlay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/dump_folder.h"
#include "enhance/nearest_scale.h"
#include "enhance/upscale.h"
#include "presentation/display/opaque_texture.h"
#include "presentation/render/entity_layer.h"
#include "presentation/display/image_files.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/display/present.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/stage_timing.h"
#include "presentation/render/still_layers.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// The one level where the carried player may float out of the last screen into the margin.
constexpr std::int32_t kCarriedLevel = 5;
// Used with kCarriedLevel in set_clips: on this screen, while carried is set, the right player
// clip stays unset.
constexpr std::int32_t kCarriedScreen = 18;

// The share of a missing panorama's columns upscaled per steady frame: a screen change costs a few
// frames of the plain enlarged picture instead of one long stall.
constexpr double kSteadyWarmStep = 0.125;

// These number the dumped files in turn; the count rises whenever a name is made, even if the save
// then fails.
std::int32_t steady_counter = 0;
std::int32_t wide_canvas_counter = 0;

// RGBA byte count, each side widened to size_t before multiplying; for example 400 x 200 gives
// 320000.
std::size_t bytes_of(std::int64_t w, std::int64_t h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u; }

// Copies the columns [x0, x0 + cols) of a picture `width` wide into or out of a `cols`-wide one.
void copy_columns(std::uint8_t* wide, std::int32_t width, std::uint8_t* narrow, std::int32_t x0, std::int32_t cols,
                  std::int32_t rows, bool into_narrow) {
  // Rows of the narrow picture are packed cols*4 bytes apart, while rows of the wide one are
  // width*4 apart; the caller keeps x0 + cols <= width.
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* w = wide + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0)) * 4;
    std::uint8_t* n = narrow + static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) * 4;
    if (into_narrow) {
      std::memcpy(n, w, static_cast<std::size_t>(cols) * 4);
    } else {
      std::memcpy(w, n, static_cast<std::size_t>(cols) * 4);
    }
  }
}

}  // namespace

void dump_steady_frame(const std::uint8_t* rgba, std::int32_t width, std::int32_t height) {
  // Dumping is off when the switch is empty or the folder cannot be used.
  if (render_switches.dump_steady.empty() || !core::dump_folder_usable(render_switches.dump_steady)) return;
  char name[32];
  // Four-digit zero-padded names such as steady_ws_0007.bmp; the frame log gets a line only for a
  // saved file.
  std::snprintf(name, sizeof name, "steady_ws_%04d.bmp", steady_counter++);
  const std::string& folder = render_switches.dump_steady;
  if (save_rgba_image(rgba, width, height, folder + "/" + name)) append_frame_log(folder.c_str(), name);
}

RenderTarget WidescreenPresenter::world_target(std::uint8_t* pixels, std::int32_t w, std::int32_t h, std::int32_t x_offset) const {
  RenderTarget t;
  t.pixels = pixels;
  t.width = w;
  t.height = h;
  t.x_offset = x_offset;
  t.tick_frame = false;
  t.use_smooth = use_smooth;
  t.smooth_player_x = smooth_player_x;
  t.smooth_player_y = smooth_player_y;
  return t;
}

// `unit` turns native columns into target pixels: 1 on the native canvas, the scale on the HD one.
// In the secret area only the floor clip is set. Otherwise the player is clipped to the centre on
// each side that has no neighbour shown. Example: unit 3 and margin 40 give a left clip of 120 and
// a right clip of 1080.
void WidescreenPresenter::set_clips(RenderTarget& t, std::int32_t unit) const {
  const systems::SystemsState& s = *shell.state;
  if (s.secret_flag != 0) {
    t.clip_bottom = kSecretAreaFloor * unit;
    return;
  }
  const bool carried_out = s.level == kCarriedLevel && s.carried != 0 && s.screen == kCarriedScreen;
  if (!left_on) t.player_clip_left = unit * margin;
  if (!right_on && !carried_out) t.player_clip_right = unit * (margin + kNativeWidth);
}

// Draw order: entities, then the wrapped PteriyakiL7 sprites and the entity hook with the side
// clips opened, then margin monsters. Each list is shifted by one screen width and clipped to its
// own margin. The clips are set back afterwards to what they were after the hook.
void WidescreenPresenter::draw_world_entities(RenderTarget& t) {
  if (shell.state == nullptr || shell.level == nullptr) return;
  StageScope timer(stats, &FrameStats::fg_ms);
  const systems::SystemsState& s = *shell.state;
  const LevelRenderAssets& a = shell.level->assets;
  draw_entities(t, s, a, true);
  t.clip_left = -kUnbounded;
  t.clip_right = kUnbounded;
  // Wrapped drawing applies only when at least one side has no neighour picture; the flags tell
  // which sides are off.
  if (!left_on || !right_on) {
    const WrappedSpriteContext wrap{&a.sprites, a.palette, &t, !left_on, !right_on};
    for (const core::Entity& e : s.entities) {
      if (e.type != static_cast<std::uint8_t>(core::EntityType::PteriyakiL7) || !e.active || !e.visible) continue;
      const float x = t.use_smooth ? e.smooth_x : static_cast<float>(e.x);
      const float y = t.use_smooth ? e.smooth_y : static_cast<float>(e.y);
      draw_sprite_wrapped(wrap, e.frame, x, y, e.flip != 0);
      if (e.second_frame >= 0) {
        draw_sprite_wrapped(wrap, e.second_frame, static_cast<float>(e.second_x), static_cast<float>(e.second_y), false);
      }
    }
  }
  if (shell.entity_hook) shell.entity_hook(t);
  const std::int32_t keep_left = t.clip_left;
  const std::int32_t keep_right = t.clip_right;
  // The clips are in target pixels, so the margin edges are scaled by the target's scale.
  const std::int32_t unit = t.scale;
  const auto draw_side = [&](const std::vector<core::Entity>& list, std::int32_t dx) {
    for (const core::Entity& e : list) {
      // Frames outside the sprite list are skipped.
      if (e.frame < 0 || static_cast<std::size_t>(e.frame) >= a.sprites.size()) continue;
      t.draw_sprite(a.sprites[static_cast<std::size_t>(e.frame)], a.palette, static_cast<float>(e.x + dx),
                    static_cast<float>(e.y), e.flip != 0);
    }
  };
  if (left_on) {
    t.clip_left = 0;
    t.clip_right = unit * margin;
    draw_side(left_entities, -kNativeWidth);
  }
  if (right_on) {
    t.clip_left = unit * (margin + kNativeWidth);
    t.clip_right = kUnbounded;
    draw_side(right_entities, kNativeWidth);
  }
  t.clip_left = keep_left;
  t.clip_right = keep_right;
}

void WidescreenPresenter::present_fast(const BackgroundHook& hook, bool do_present) {
  if (shell.surface == nullptr || shell.state == nullptr || shell.level == nullptr) return;
  StageScope timer(stats, &FrameStats::present_ms);
  if (stats != nullptr) stats->note_present();
  // Called first so that the margin and canvas width are current before the path is chosen and
  // sizes are computed.
  update_layout();
  const std::optional<EnhancedHudLayout> layout = shell.surface->hd_hud_layout(*shell.state);
  const EnhancedHudLayout* shown = layout ? &*layout : nullptr;
  const LevelSurface& sf = *shell.surface;
  // The steady HD path needs HD, a scale of at least 2, active margins and the wide texture;
  // otherwise the native canvas is drawn and enlarged.
  if (sf.hd && sf.scale >= 2 && active && wide_texture_ready()) {
    steady_present(hook, shown);
  } else {
    native_present(hook, shown);
  }
  {
    StageScope scene(stats, &FrameStats::scene_ms);
    // The overlay pass runs on both paths; only the final present depends on do_present.
    overlay_pass(shown);
  }
  if (do_present) finish_present();
}

// The panorama key is looked up in the cache. If it is missing while a full-size picture has been
// shown before, the warm job takes one step and the quick native frame fills in. Only the first
// frame at this size builds the panorama at once and files it. After that the cached picture is
// the clean source that the dirty redraw repairs.
void WidescreenPresenter::steady_present(const BackgroundHook& hook, const EnhancedHudLayout* layout) {
  LevelSurface& sf = *shell.surface;
  const systems::SystemsState& s = *shell.state;
  const LevelRenderAssets& a = shell.level->assets;
  const std::int32_t sc = sf.scale;
  const PanoramaInputs inputs = panorama_inputs();
  const std::uint64_t key = panorama_cache_key(s, a, sc, sf.hd_profile, margin, inputs);
  CachedPanorama* entry = find_cached_panorama(key, margin);
  // True when the dirty canvas already has this frame's byte size; for example scale 3 and canvas
  // width 400 give 1200 x 600 x 4 = 2,880,000.
  const bool shown_before = dirty.canvas.size() == bytes_of(static_cast<std::int64_t>(sc) * canvas_width, static_cast<std::int64_t>(sc) * kNativeHeight);
  if (entry == nullptr && shown_before) entry = warm_missing_panorama(key);
  if (entry == nullptr && shown_before) {
    native_present(hook, layout, true);
    return;
  }
  if (entry == nullptr) {
    entry = &insert_cached_panorama(key, margin, build_hd_panorama(s, a, margin, inputs, sc, sf.hd_profile));
  } else if (panorama_verify_enabled() && !entry->verified) {
    entry->verified = true;
    const std::vector<std::uint8_t> again = build_hd_panorama(s, a, margin, inputs, sc, sf.hd_profile);
    report_panorama_verify(s.screen, again == entry->rgba);
  }
  // `h` is the HD width and `v` the HD height, in pixels.
  const std::int32_t h = sc * canvas_width;
  const std::int32_t v = sc * kNativeHeight;
  hud_rects.clear();
  if (layout != nullptr) collect_hud_rects(hud_rects, *layout, sc, margin, h, v);
  const MakeDirtyTarget make_target = [&](std::vector<std::uint8_t>& pixels) {
    RenderTarget t = world_target(pixels.data(), h, v, margin);
    t.scale = sc;
    t.hd_cache = shell.hd_cache;
    t.hd_profile = &sf.hd_profile;
    return t;
  };
  // The hook and the tile draws run only when a hook is given; clips and entities follow every
  // time.
  const DrawDirty draw = [&](RenderTarget& t) {
    if (hook) {
      hook(t);
      draw_tile_draws(t, s, a);
    }
    set_clips(t, sc);
    draw_world_entities(t);
  };
  const DirtySource source{&entry->rgba, key, h, v};
  // The cached panorama is the clean source that damaged regions are restored from. The rectangles
  // it returns are the ones upload_dirty sends.
  const std::vector<PixelRect>* rects = redraw_dirty_regions(dirty, source, make_target, draw, hud_rects, !hook, stats);
  // The HUD is painted after the repair, so it is in the canvas that is dumped and uploaded.
  if (layout != nullptr) paint_hud_layout({&dirty.canvas, h, v}, sc, *layout, margin);
  dump_steady_frame(dirty.canvas.data(), h, v);
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    (void)sf.upload_dirty(dirty.canvas, canvas_width, rects, &dirty);
  }
  // The whole frame is rebuilt from a fresh copy of the panorama, with the same draw and HUD, so
  // that verify_dirty can compare it with the repaired canvas.
  if (sf.dirty_verify) {
    verify_canvas = entry->rgba;
    RenderTarget t = make_target(verify_canvas);
    draw(t);
    if (layout != nullptr) paint_hud_layout({&verify_canvas, h, v}, sc, *layout, margin);
    sf.verify_dirty(verify_canvas, canvas_width);
  }
}

bool WidescreenPresenter::warm_ahead() {
  if (shell.surface == nullptr || shell.state == nullptr || shell.level == nullptr) return false;
  const LevelSurface& sf = *shell.surface;
  if (!sf.hd || sf.scale < 2 || !active || !wide_texture_ready()) return false;
  const std::uint64_t key = panorama_cache_key(*shell.state, shell.level->assets, sf.scale, sf.hd_profile, margin, panorama_inputs());
  if (find_cached_panorama(key, margin) != nullptr) return false;
  // True only while a warm job is still running after this step; false when the panorama was
  // cached already or was completed by this step.
  return warm_missing_panorama(key) == nullptr && warm_job != nullptr;
}

CachedPanorama* WidescreenPresenter::warm_missing_panorama(std::uint64_t key) {
  // A job whose inputs went stale (or that finished without filing its picture) starts over.
  if (warm_job != nullptr && (warm_job->done || (warm_job->upscale != nullptr && warm_job->key != key))) warm_job.reset();
  if (warm_job == nullptr) start_panorama_warm();
  if (warm_job == nullptr) return nullptr;
  // Each call moves the job on by an eighth of the columns, capped at the whole: for example 0.5
  // becomes 0.625, so eight calls take it from 0 to done.
  warm_job->advance(std::min(1.0, warm_job->reached + kSteadyWarmStep));
  // A finished job is dropped so that the next miss starts a fresh one.
  if (warm_job->done) warm_job.reset();
  return find_cached_panorama(key, margin);
}

// The world is drawn at 320x200 (background, hook, tile draws, mirror band) and the HUD is painted
// into it at scale 1. The result is widened if possible, and entities, margin monsters included,
// are drawn over the widened canvas.
void WidescreenPresenter::native_present(const BackgroundHook& hook, const EnhancedHudLayout* layout, bool quick) {
  LevelSurface& sf = *shell.surface;
  const systems::SystemsState& s = *shell.state;
  const LevelRenderAssets& a = shell.level->assets;
  FrameBuffer native;
  {
    RenderTarget t = make_frame_target(native);
    draw_background(t, s, a);
    if (hook) hook(t);
    draw_tile_draws(t, s, a);
    draw_mirror_band(t, a);
  }
  if (layout != nullptr) paint_hud_layout({&native.rgba, kNativeWidth, kNativeHeight}, 1, *layout, 0);
  const bool wide = active && wide_texture_ready();
  // Without the wide texture the canvas is the native picture itself, with no margin and no side
  // clips.
  const std::int32_t m = wide ? margin : 0;
  const std::int32_t w = kNativeWidth + 2 * m;
  std::vector<std::uint8_t> canvas;
  if (wide) {
    compose_plain_wide(native, canvas);
  } else {
    canvas = native.rgba;
  }
  RenderTarget t = world_target(canvas.data(), w, kNativeHeight, m);
  if (wide) set_clips(t, 1);
  draw_world_entities(t);
  dump_steady_frame(canvas.data(), w, kNativeHeight);
  StageScope upload(stats, &FrameStats::upload_ms);
  if (quick && sf.scale > 1) {
    // Only while the HD picture is being made: plain enlargement costs a few milliseconds.
    enhance::nearest_scale_into(canvas, w, kNativeHeight, sf.scale, upscaled_);
    (void)sf.upload_frame(upscaled_, w, true);
    return;
  }
  (void)sf.upload_frame(canvas, w, false);
}

// Only the two accepted sizes pass the check, and anything else shows nothing. A native canvas is
// upscaled with the HD profile into upscaled_. The HUD is painted into a cut-out of the centre
// columns, so its coordinates start at the centre, and is then copied back. Example: scale 3 with
// margin 40 cuts columns 120 to 1080 of 1200.
bool WidescreenPresenter::present_canvas(std::vector<std::uint8_t>& canvas, bool with_hud, bool already_scaled,
                                         bool do_present) {
  if (shell.surface == nullptr) return false;
  LevelSurface& sf = *shell.surface;
  const std::int32_t sc = sf.scale;
  const std::int32_t w = canvas_width;
  const std::size_t expected = already_scaled ? bytes_of(static_cast<std::int64_t>(w) * sc, static_cast<std::int64_t>(kNativeHeight) * sc)
                                              : bytes_of(w, kNativeHeight);
  if (canvas.size() != expected) return false;
  StageScope timer(stats, &FrameStats::present_ms);
  if (stats != nullptr) {
    stats->note_present();
    stats->canvas_frame = true;
  }
  std::vector<std::uint8_t>* picture = &canvas;
  if (!already_scaled) {
    enhance::upscale_rgba_into(canvas, w, kNativeHeight, sc, sf.hd_profile, upscaled_);
    picture = &upscaled_;
  }
  const std::int32_t ph = sc * kNativeHeight;
  const std::int32_t pw = sc * w;
  std::optional<EnhancedHudLayout> layout;
  if (with_hud && shell.state != nullptr) layout = sf.hd_hud_layout(*shell.state);
  if (layout) {
    centre_.resize(bytes_of(static_cast<std::int64_t>(kNativeWidth) * sc, ph));
    copy_columns(picture->data(), pw, centre_.data(), sc * margin, sc * kNativeWidth, ph, true);
    paint_hud_layout({&centre_, sc * kNativeWidth, ph}, sc, *layout, 0);
    copy_columns(picture->data(), pw, centre_.data(), sc * margin, sc * kNativeWidth, ph, false);
  }
  if (!render_switches.wide_canvas_dump.empty() && core::dump_folder_usable(render_switches.wide_canvas_dump)) {
    char name[32];
    // Wide-canvas dumps are PNGs numbered in turn, for example wpresent_0003.png.
    std::snprintf(name, sizeof name, "wpresent_%04d.png", wide_canvas_counter++);
    (void)save_rgba_image(picture->data(), pw, ph, render_switches.wide_canvas_dump + "/" + name);
  }
  {
    StageScope upload(stats, &FrameStats::upload_ms);
    // A canvas with no margins goes to the main texture; a wider one needs the wide texture, or
    // else only its centre is shown.
    if (w == kNativeWidth || wide_texture_ready()) {
      SDL_Texture* texture = sf.texture_for(w);
      update_opaque_texture(texture, nullptr, picture->data(), pw * 4);
      sf.remember_upload(texture, picture->data(), picture->size(), nullptr);
    } else {
      // No wide texture: the 320-wide centre of the canvas, shown centred.
      centre_.resize(bytes_of(static_cast<std::int64_t>(kNativeWidth) * sc, ph));
      copy_columns(picture->data(), pw, centre_.data(), sc * margin, sc * kNativeWidth, ph, true);
      update_opaque_texture(sf.main_texture, nullptr, centre_.data(), sc * kNativeWidth * 4);
      sf.remember_upload(sf.main_texture, centre_.data(), centre_.size(), nullptr);
    }
  }
  {
    StageScope scene(stats, &FrameStats::scene_ms);
    overlay_pass(layout ? &*layout : nullptr);
  }
  if (do_present) finish_present();
  return true;
}

void WidescreenPresenter::present_again() {
  if (shell.surface == nullptr) return;
  std::optional<EnhancedHudLayout> layout;
  if (shell.state != nullptr) layout = shell.surface->hd_hud_layout(*shell.state);
  overlay_pass(layout ? &*layout : nullptr);
  finish_present();
}

void WidescreenPresenter::overlay_pass(const EnhancedHudLayout* layout) {
  LevelSurface& sf = *shell.surface;
  // The wide texture is used only when it exists at the current canvas width; active margins
  // otherwise draw the main texture offset by the margin.
  if (active && canvas_width != kNativeWidth && sf.wide_texture_ != nullptr && sf.wide_width == canvas_width) {
    render_screen_texture(sf.renderer, sf.wide_texture_, nullptr);
  } else if (active) {
    sf.draw_main_texture(margin);
  } else {
    render_screen_texture(sf.renderer, sf.main_texture, nullptr);
  }
  if (layout == nullptr) return;
  std::uint64_t key = hud_key(*layout, output_w, output_h);
  int w = 0;
  int h = 0;
  // When begin reports a redraw the texts are drawn and the key is made nonzero, so end always
  // runs after drawing; with key 0 and no redraw, end is skipped.
  if (sf.overlay.begin(sf.renderer, sf.text, &w, &h, key)) {
    draw_hud_texts({&sf.overlay.pixels, w, h}, *layout);
    key = 1;
  }
  if (key != 0) sf.overlay.end(sf.renderer, sf.logical.width, sf.logical.height);
}

void WidescreenPresenter::finish_present() {
  if (shell.surface == nullptr) return;
  StageScope swap(stats, &FrameStats::swap_ms);
  present_renderer(shell.surface->renderer);
}

void WidescreenPresenter::draw_hud_texts(const Canvas& overlay, const EnhancedHudLayout& layout) {
  LevelSurface& sf = *shell.surface;
  StageScope timer(stats, &FrameStats::glyph_ms);
  const std::int32_t w = std::max(canvas_width, 1);
  // The text pixel size follows the overlay's pixels per native column; for example a 1920-wide
  // overlay over a 400-column canvas gives 1920*8/400 = 38.
  sf.text.set_pixel_size(std::max(1, overlay.width * 8 / w));
  const double sx = static_cast<double>(overlay.width) / w;
  const double sy = static_cast<double>(overlay.height) / kNativeHeight;
  for (const auto& item : layout.texts) {
    // Text x is relative to the centre, so the margin is added before scaling and rounded to
    // nearest: margin 40, x 10 and sx 4.8 give 240.
    const auto x = static_cast<int>(std::floor((margin + item.x) * sx + 0.5));
    const auto y = static_cast<int>(std::floor(item.y * sy + 0.5));
    sf.text.draw_text(overlay, x, y, item.text, {item.r, item.g, item.b});
  }
  if (shell.overlay_hook) shell.overlay_hook(overlay);
}

}  // namespace vardoke::presentation
