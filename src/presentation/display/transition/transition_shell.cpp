/*
 * Builds one TransitionShellCtx per transition: it copies the level, surface and runner settings
 * into plain fields, and wraps the frame presenter, level and event queue in callbacks that the
 * players call instead of reaching them directly. pace_frame waits for each frame slot on the
 * context's clock and then pumps events through pump_events. The callbacks hold raw pointers to
 * the level, surface and presenter, so all three must outlive the context.
 */
#include "presentation/display/transition/transition_shell.h"

#include "core/pump_chores.h"
#include "presentation/level/screen_entry.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/widescreen/panorama.h"
#include "presentation/render/screen_snapshot.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/widescreen/widescreen_presenter.h"

namespace vardoke::presentation {

// A zero last_frame_ticks means no earlier frame, so the first call never waits. The tick is read
// again after the delay, so the next slot counts from the actual wake time. For example, last
// 1000, ms 16, now 1010 waits 6 and then records about 1016. An unthrottled run neither waits nor
// records.
bool TransitionShellCtx::pace_frame(std::uint32_t ms) {
  if (!unthrottled) {
    const std::uint32_t now = clock->milliseconds();
    // The unsigned difference stays correct when the millisecond counter wraps.
    if (last_frame_ticks != 0 && now - last_frame_ticks < ms) clock->delay(last_frame_ticks + ms - now);
    last_frame_ticks = clock->milliseconds();
  }
  // An empty pump_events pumps nothing and counts as still open.
  if (pump_events && !pump_events()) {
    if (running != nullptr) *running = false;
    return false;
  }
  return true;
}

TransitionShellCtx make_transition_ctx(Loaded& level, FramePresenter& presenter, const TransitionState& ts,
                                       const TransitionEnv& env) {
  TransitionShellCtx ctx;
  LevelSurface* surface = presenter.surface;
  // With no surface the context has no window, no HD, scale 1 and a null hd_profile, and
  // run_transition_hd then returns at once.
  ctx.window = surface != nullptr ? surface->window : nullptr;
  ctx.running = env.running;
  ctx.trace = env.trace;
  ctx.frame_ms = env.frame_ms;
  ctx.smooth = env.smooth;
  ctx.hd = surface != nullptr && surface->hd;
  ctx.scale = surface != nullptr ? surface->scale : 1;
  ctx.hd_profile = surface != nullptr ? &surface->hd_profile : nullptr;
  ctx.widescreen = presenter.widescreen;
  ctx.hd_cache = &level.hd_cache;
  ctx.state = &level.state;
  ctx.level = &level;
  ctx.screen_count = level.screen_count();
  ctx.exit_x = ts.exit_x;
  ctx.land_x = ts.land_x;
  ctx.land_y = ts.land_y;
  ctx.unthrottled = env.unthrottled;
  ctx.dump_dir = env.dump_dir;
  ctx.on_frame = env.on_frame;

  FramePresenter* shown = &presenter;
  ctx.show_frame = [shown](FrameBuffer& frame) { shown->present(frame, true, true); };
  Loaded* lv = &level;
  ctx.make_target = [lv, surface](FrameBuffer& frame) {
    // An HD surface gets a target over its scaled canvas with the level's HD cache; otherwise a
    // plain frame target.
    if (surface != nullptr) return make_level_target(frame, *surface, &lv->hd_cache);
    return make_frame_target(frame);
  };
  ctx.render_screen = [lv](std::int32_t screen, FrameBuffer& out, bool with_stored) {
    SnapshotRequest request;
    request.screen = screen;
    request.with_stored_entities = with_stored;
    // The two entity sources exclude each other: stored entities, or else the monsters at their
    // home places.
    request.with_home_monsters = !with_stored;
    render_screen_snapshot(*lv, request, out);
  };
  ctx.screen_view = [lv](std::int32_t screen, LevelRenderAssets& assets, systems::SystemsState& state) {
    build_screen_view(*lv, screen, assets, state);
  };
  // Only a quit is taken from the queue: keys pressed during the transition (pause, quick save,
  // fullscreen) stay queued for the level's own event poll after it, instead of being lost.
  ctx.pump_events = [] {
    core::run_pump_chores();
    SDL_PumpEvents();
    SDL_Event quit;
    // True only when no SDL_QUIT was taken and the quit latch is not set; a negative error result
    // from SDL_PeepEvents also counts as no quit.
    return SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) <= 0 && !quit_latched();
  };
  ctx.render_panorama = [lv](std::int32_t screen, std::int32_t margin, const FrameBuffer* background,
                             std::vector<std::uint8_t>& out) { render_screen_panorama(*lv, screen, margin, background, out); };
  // show_wide_frame is left empty when the presenter has no widescreen presenter.
  if (WidescreenPresenter* ws = presenter.widescreen) {
    ctx.show_wide_frame = [ws](std::vector<std::uint8_t>& canvas) { ws->present_canvas(canvas, true, true, true); };
  }
  return ctx;
}

}  // namespace vardoke::presentation
