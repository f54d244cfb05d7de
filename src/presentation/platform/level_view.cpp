/*
 * Builds and wires the presentation objects of one platform level around a shared surface and the
 * runner's LevelViewDeps. Members are constructed in declaration order. The constructor then
 * points the tick driver, widescreen shell and frame presenter at the same level, effects and
 * banners, through callbacks that capture `this`; that is why the view cannot be copied. A tick
 * runs `compose_tick` first, which also builds the background hook `hook_`. Render, transition and
 * screenshot then reuse that hook. `render_tick` updates `origin_` so the next tick knows where
 * the last rendered frame was.
 */
#include "presentation/platform/level_view.h"

#include "enhance/sprite_warming.h"
#include "presentation/level/screen_entry.h"
#include "presentation/render/bubble_hook.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/screen_snapshot.h"
#include "presentation/display/smooth_setup.h"
#include "presentation/display/window.h"
#include "presentation/platform/cheat_picker_view.h"

namespace vardoke::presentation {
namespace {

WidescreenShellCtx ws_ctx(LevelSurface& surface, const GameOptions& options, Loaded& level) {
  return level_shell_ctx(surface, options.aspect, level);
}

}  // namespace

// Initializers run in member declaration order. The widescreen presenter is built from the
// parameter `deps`, not from `deps_`.
LevelView::LevelView(LevelSurface& surface, const LevelViewDeps& deps)
    : surface_(&surface),
      deps_(deps),
      widescreen(std::make_unique<WidescreenPresenter>(ws_ctx(surface, *deps.options, *deps.level))),
      frame(kNativeWidth * surface.scale, kNativeHeight * surface.scale),
      banners(&surface.text, &deps.level->state, deps.banner_style,
              deps.options->play_frames >= 1 || !deps.options->play_shot.empty() || deps.options->unthrottled),
      present_fn([this](FrameBuffer& f, bool with_hud_layout, bool do_present) {
        // Called only after construction, when `presenter` has been wired.
        presenter.present(f, with_hud_layout, do_present);
      }),
      screen(&surface,
             [this](const FrameBuffer& f, bool do_present) {
               // The presenter may draw on what it shows; the screen's own frame stays as it was.
               scratch_ = f;
               presenter.present(scratch_, false, do_present);
             },
             deps.frame_ms) {
  screen.unthrottled = deps_.options->unthrottled;
  banners.gameplay_frozen = deps_.gameplay_frozen;
  // The driver is wired before the logical size is set, and the widescreen hooks are set before
  // the frame presenter is wired.
  wire_driver();
  set_logical_size();
  Loaded& level = *deps_.level;
  // The widescreen shell gets the same effect and banner drawing as the driver and frame
  // presenter, so both output paths show the same things.
  widescreen->shell.entity_hook = [this](RenderTarget& target) { draw_level_effects(target, *deps_.level, *deps_.effects); };
  widescreen->shell.overlay_hook = [this](const Canvas& canvas) { draw_level_banners(banners, canvas); };
  // Lets the widescreen overlay keep its picture while the banners are still.
  widescreen->shell.overlay_key = [this] { return banner_key(banners); };
  widescreen->stats = deps_.stats;
  widescreen->prepare_background();
  // The background is prepared before the margins are rebuilt from it.
  widescreen->rebuild_margins();
  wire_presenter();
  // The overlay's stats are replaced only by a non-null pointer, while the surface's stats always
  // follow the deps.
  if (deps_.stats != nullptr) surface.overlay.stats = deps_.stats;
  surface.stats = deps_.stats;
  surface.toast = &level.save_toast;
  // The starting screen, and whether the level starts inside a cave or secret area; `render_tick`
  // receives the previous value.
  origin_ = {level.state.screen, level.state.cave_flag != 0 || level.state.secret_flag != 0};
}

void LevelView::wire_driver() {
  const GameOptions& options = *deps_.options;
  LevelSurface& sf = *surface_;
  driver.level = deps_.level;
  driver.surface = &sf;
  driver.frame = &frame;
  driver.widescreen = widescreen.get();
  driver.presenter = &presenter;
  // Without HD the driver works at scale 1 whatever the surface scale is.
  driver.scale = sf.hd ? sf.scale : 1;
  driver.options.smooth_motion = options.smooth_motion;
  // Unlike the banners' flag, unthrottled alone does not make the driver deterministic.
  driver.options.deterministic = options.play_frames > 0 || !options.play_shot.empty();
  driver.options.unthrottled = options.unthrottled;
  driver.options.debug.collision = options.debug_collision;
  driver.options.debug.entities = options.debug_entities;
  driver.options.debug.perf = options.debug_perf;
  driver.options.draw_log = deps_.draw_log;
  SmoothSetup smooth;
  smooth.smooth_motion = options.smooth_motion;
  smooth.vsync_off = options.smooth_vsync_off;
  smooth.forced = deps_.forced_subframes;
  smooth.live_subframes = options.smooth_subframes;
  smooth.period_ms = deps_.frame_ms;
  smooth.tick = deps_.tick_pacer;
  smooth.unthrottled = options.unthrottled;
  driver.pacer = make_smooth_pacer(sf.renderer, sf.window, smooth);
  driver.draw_level_effects = [this](RenderTarget& target) { draw_level_effects(target, *deps_.level, *deps_.effects); };
  // The driver writes the sub-frame fraction here, and `draw_level_effects` uses it to interpolate
  // the balloon.
  driver.set_effect_fraction = [this](float t) { deps_.effects->t = t; };
  driver.bubble_trace_on = render_switches.bubble_trace;
  driver.pace_trace.on = render_switches.pace_trace;
  // -1: no screenshot frame is chosen.
  driver.screenshot_frame = -1;
}

void LevelView::wire_presenter() {
  Loaded& level = *deps_.level;
  presenter.surface = surface_;
  presenter.widescreen = widescreen.get();
  presenter.assets = &level.assets;
  presenter.font = &level.font;
  presenter.hd_cache = &level.hd_cache;
  presenter.state = &level.state;
  // The presenter reads the picker's `open` flag live through this pointer; there is none without
  // a picker.
  presenter.hook_flag = deps_.picker != nullptr ? &deps_.picker->open : nullptr;
  presenter.pending_shot = deps_.pending_shot;
  presenter.picker_frame_hook = [this](FrameBuffer& f) {
    if (deps_.picker != nullptr) draw_cheat_picker(f, deps_.level->font, *deps_.picker);
  };
  presenter.picker_overlay_hook = [this](const Canvas& canvas) {
    if (deps_.picker != nullptr) draw_cheat_picker_hd(canvas, surface_->text, *deps_.picker);
  };
  presenter.banner_overlay_hook = [this](const Canvas& canvas) { draw_level_banners(banners, canvas); };
  presenter.stats = deps_.stats;
}

void LevelView::set_logical_size() {
  LevelSurface& sf = *surface_;
  const int s = sf.scale;
  // With widescreen active the width adds both margins: native width 320, margin 40 and scale 2
  // give 800 by 400. Otherwise the size comes from the aspect option.
  const auto [w, h] = widescreen->active ? std::pair<int, int>{(kNativeWidth + 2 * widescreen->margin) * s, kNativeHeight * s}
                                         : logical_size_for(s, deps_.options->aspect);
  sf.logical = {sf.renderer, w, h};
  // The size is stored even without a renderer; only the SDL call is skipped.
  if (sf.renderer != nullptr) SDL_RenderSetLogicalSize(sf.renderer, w, h);
}

bool LevelView::warm_ahead() {
  // The first call only warms the sprites and reports work done. Later calls ask the widescreen
  // presenter first, and the driver steps only once that has nothing left.
  if (!sprites_warm_) {
    warm_hd_sprites();
    return true;
  }
  return widescreen->warm_ahead() || driver.warm_ahead_step();
}

void LevelView::warm_hd_sprites() {
  // The flag is set before the early return, so non-HD or scale-1 surfaces never try again.
  sprites_warm_ = true;
  LevelSurface& sf = *surface_;
  if (sf.scale <= 1 || !sf.hd) return;
  Loaded& level = *deps_.level;
  const std::uint32_t t0 = SDL_GetTicks();
  // `added` counts new cache entries from both the sprites and the tiles.
  std::uint64_t added = enhance::warm_hd_sprite_cache(level.hd_cache, level.assets.sprites, level.assets.palette, sf.scale,
                                                      sf.hd_profile);
  added += enhance::warm_hd_sprite_cache(level.hd_cache, level.assets.tiles, level.assets.palette, sf.scale, sf.hd_profile);
  // Timing and cache size go to stderr only with the frame-stats switch.
  if (render_switches.frame_stats) {
    std::fprintf(stderr, "hd-warm: %zu upscales in %.1f ms (cache now %zu, %.1f MB)\n", static_cast<std::size_t>(added),
                 static_cast<double>(SDL_GetTicks() - t0), level.hd_cache.size(),
                 static_cast<double>(level.hd_cache.bytes()) / (1024.0 * 1024.0));
  }
}

void LevelView::compose_tick() {
  // The first tick warms the sprites itself if `warm_ahead` never ran.
  if (!sprites_warm_) warm_hd_sprites();
  driver.tick_start = driver.clock->counter();
  const Loaded& level = *deps_.level;
  const bool hd_bubbles = level.state.enhanced && level.bubbles.spawned;
  // A bubble hook exists only in a secret area with enhanced, spawned bubbles; otherwise it is
  // empty. The same `hook_` serves the rest of this tick.
  hook_ = level.state.secret_flag != 0 && hd_bubbles ? make_bubble_hook(level, widescreen->panorama_available())
                                                     : BackgroundHook{};
  // The margin monsters walk in place once per ticked frame.
  const bool picker_open = deps_.picker != nullptr && deps_.picker->open;
  // Margin monsters stand still while the picker is open or the runner holds the game.
  if (widescreen->active && !picker_open && level.state.runner_hold == 0) {
    advance_margin_entity_frames(*widescreen, widescreen->left_entities, false);
    advance_margin_entity_frames(*widescreen, widescreen->right_entities, true);
  }
  driver.compose_tick(hook_);
}

bool LevelView::render_tick(std::int32_t frame_number) {
  widescreen->update_layout();
  const systems::SystemsState& s = deps_.level->state;
  const bool hd_bubbles = s.enhanced && deps_.level->bubbles.spawned;
  // The driver gets the origin of the previous rendered frame, and `origin_` is then advanced to
  // the current screen and area.
  const bool paced = driver.render_tick(origin_, hook_, hd_bubbles, frame_number);
  origin_ = {s.screen, s.cave_flag != 0 || s.secret_flag != 0};
  return paced;
}

DescentCtx LevelView::descent_ctx(bool* running) {
  DescentCtx ctx;
  ctx.surface = surface_;
  ctx.widescreen = widescreen.get();
  ctx.level = deps_.level;
  ctx.options = deps_.options;
  ctx.running = running;
  ctx.effects = deps_.effects;
  ctx.frame_ms = deps_.frame_ms;
  // The present callback captures the view, so the context must not outlive it; fields not set
  // here keep their defaults.
  ctx.present = present_fn;
  ctx.bug_report_folder = deps_.bug_reports.chosen;
  return ctx;
}

}  // namespace vardoke::presentation
