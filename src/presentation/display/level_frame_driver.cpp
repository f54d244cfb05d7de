/*
 * Drives a level's frame each tick. compose_tick draws the tick into the frame and fills its draw
 * log. render_tick then either presents that one picture, when smooth motion is off or the run is
 * deterministic, or snapshots the state and lets the pacer call render_subframe for each fraction,
 * each sub-frame interpolating, composing and presenting. A scope guard puts the true tick state
 * back however the sub-frames end. After rendering, the tick's remaining time warms neighbouring
 * HD backgrounds or stocks spare buffers, within a deadline.
 */
#include "presentation/display/level_frame_driver.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/dump_folder.h"
#include "presentation/level/trace_line.h"
#include "presentation/render/background_cache.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/image_files.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/present.h"
#include "presentation/display/transition/transition_panorama.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// A warm step starts only when the tick has this much left after the previous step's time plus 2 ms.
constexpr double kWarmDeadlineMs = 64.925;
constexpr double kWarmReserveMs = 2.0;
// Bytes of spare buffers one stocking step touches: while the loading screen shows, and in a tick's
// idle time once nothing is left to warm.
constexpr std::size_t kLoadingStockStep = std::size_t{3} << 20;
// 3 << 20 is 3 MiB per loading-screen step, and 1 << 20 is 1 MiB per idle step.
constexpr std::size_t kIdleStockStep = std::size_t{1} << 20;
// What the caches and a screen change take at most, counted from the largest size down (a larger
// buffer counts for a smaller size): in widescreen a panorama slide's strip, then nine wide canvases
// (four cached panoramas, the one being warmed, the HD fade's four), then three 4:3 canvases (a
// background made on entering a cave or secret area, the 4:3 pictures of a change); in 4:3 nine
// canvases (six cached backgrounds, the one being warmed, a change's frame and new picture).
constexpr std::size_t kWideCanvasBuffers = 1 + 9;
// A larger buffer also serves a smaller size, so the 4:3 size in widescreen counts the ten larger
// buffers plus its own three: 13.
constexpr std::size_t kWideViewCanvasBuffers = kWideCanvasBuffers + 3;
constexpr std::size_t kCanvasBuffers = 9;
// The bubble trace follows a slow bubble that moved but did not jump.
constexpr float kTracedRiseSpeed = 1.2f;
constexpr float kTracedMinStep = 0.01f;

// Numbers steady-frame dumps for the whole process and only grows, giving steady_fb_0000.bmp,
// steady_fb_0001.bmp and so on.
std::int32_t steady_dump_counter = 0;

// Puts the true tick back however the sub-frames end, a throw included.
class SubframeRestore {
 public:
  SubframeRestore(std::function<void()> restore) : restore_(std::move(restore)) {}
  ~SubframeRestore() { restore_(); }
  SubframeRestore(const SubframeRestore&) = delete;
  SubframeRestore& operator=(const SubframeRestore&) = delete;

 private:
  std::function<void()> restore_;
};

}  // namespace

// The HD target needs a canvas exactly kNativeWidth * scale wide, so a native-width frame in HD
// mode at scale 3 still gets the plain frame target.
RenderTarget make_level_target(FrameBuffer& canvas, const LevelSurface& surface, enhance::HdAssetCache* hd_cache) {
  if (surface.hd && surface.scale > 1 && canvas.width == kNativeWidth * surface.scale) {
    return make_canvas_target(canvas, surface.scale, hd_cache, &surface.hd_profile);
  }
  return make_frame_target(canvas);
}

void LevelFrameDriver::compose_tick(const BackgroundHook& hook) {
  RenderTarget target = make_level_target(*frame, *surface, &level->hd_cache);
  draw_log.clear();
  target.draw_log = &draw_log;
  compose_world_frame(target, level->state, level->assets, true, hook);
  if (draw_level_effects) draw_level_effects(target);
  // Kept so the sub-frames and the widescreen picture show the club this composition drew,
  // whatever the state holds later.
  tick_club_ = level->state.club_flag;
  // Allows present_frame one dirty-rectangle present. Every present clears it.
  log_filled_ = true;
}

bool LevelFrameDriver::render_tick(const TickOrigin& previous, const BackgroundHook& hook, bool hd_bubbles,
                                   std::int32_t frame_number) {
  frame_number_ = frame_number;
  systems::SystemsState& s = level->state;
  // Plain path: the picture compose_tick made is presented as is, one per tick, with no pacing.
  if (!options.smooth_motion || options.deterministic) {
    draw_debug_overlays(*frame, options.debug, *level, frame->width / kNativeWidth);
    present_frame(hook);
    trace(0);
    idle_background_warm();
    return false;
  }
  // The snapshot holds the tick's true state, which the guard restores after the sub-frames
  // overwrite it.
  snapshot_.take(s);
  const bool in_cave_or_secret = s.cave_flag != 0 || s.secret_flag != 0;
  // A screen change, or entering or leaving a cave or secret area, counts as a teleport, so
  // positions snap instead of sliding across the cut.
  context_ = {s.screen != previous.screen || in_cave_or_secret != previous.in_cave_or_secret, hd_bubbles, frame_number, &hook};
  bool paced = false;
  {
    // Runs when the block ends, a throw included. It sets the effects back to fraction 1, puts the
    // bubbles back, restores the state from the snapshot and turns widescreen smoothing off, so
    // game logic sees the true tick.
    SubframeRestore restore([this, &s] {
      if (set_effect_fraction) set_effect_fraction(1.0f);
      if (!saved_bubbles_.empty()) restore_bubbles(level->bubbles, saved_bubbles_);
      saved_bubbles_.clear();
      snapshot_.restore(s);
      if (widescreen != nullptr) widescreen->use_smooth = false;
    });
    // Whether the sub-frames already paced the tick is passed back, so the runner does not wait
    // again.
    paced = pacer.run([this](double t, std::int32_t sub) { render_subframe(t, sub); }, *clock, options.unthrottled);
  }
  // Runs after the guard restored the state, so warming reads the true screen.
  idle_background_warm();
  return paced;
}

void LevelFrameDriver::render_subframe(double t, std::int32_t sub) {
  systems::SystemsState& s = level->state;
  if (set_effect_fraction) set_effect_fraction(static_cast<float>(t));
  // Overwrites the live state with positions at fraction t between the snapshot and the tick.
  // render_tick's guard undoes this.
  apply_smooth_state(s, snapshot_, t, context_.teleport, smooth_player_x, smooth_player_y);
  s.club_flag = tick_club_;
  // Bubbles interpolate only with HD bubbles on and inside a secret area. Their true positions go
  // to saved_bubbles_ and are put back after composition.
  if (context_.hd_bubbles && s.secret_flag != 0) {
    interpolate_bubbles(level->bubbles, t, saved_bubbles_);
    bubble_trace(sub);
  }
  RenderTarget target = make_level_target(*frame, *surface, &level->hd_cache);
  target.tick_frame = false;
  target.use_smooth = true;
  target.smooth_player_x = smooth_player_x;
  target.smooth_player_y = smooth_player_y;
  draw_log.clear();
  target.draw_log = &draw_log;
  // Static, so the reference stays valid when no hook was given.
  static const BackgroundHook no_hook;
  const BackgroundHook& hook = context_.hook != nullptr ? *context_.hook : no_hook;
  compose_world_frame(target, s, level->assets, true, hook);
  if (draw_level_effects) draw_level_effects(target);
  presenter->draw_hud(*frame);
  // Bubbles go back right after composition, so the next sub-frame interpolates from true
  // positions.
  if (!saved_bubbles_.empty()) restore_bubbles(level->bubbles, saved_bubbles_);
  saved_bubbles_.clear();
  draw_debug_overlays(*frame, options.debug, *level, frame->width / kNativeWidth);
  log_filled_ = true;
  // Widescreen smoothing is on only for this present and reset right after, so a later plain
  // present draws unsmoothed positions.
  if (widescreen != nullptr) {
    widescreen->use_smooth = true;
    widescreen->smooth_player_x = smooth_player_x;
    widescreen->smooth_player_y = smooth_player_y;
  }
  present_frame(hook);
  if (widescreen != nullptr) {
    widescreen->use_smooth = false;
    widescreen->smooth_player_x = 0;
    widescreen->smooth_player_y = 0;
  }
  trace(sub);
  pace_trace.note(sub, *clock);
}

void LevelFrameDriver::present_frame(const BackgroundHook& hook) {
  // Panorama route: the club takes the tick's value only for the present, the pending screenshot
  // is read from the renderer, and the dirty route is skipped.
  if (widescreen != nullptr && widescreen->panorama_available()) {
    // The widescreen picture draws the club swing the tick's composition drew, as sub-frames do.
    systems::SystemsState& s = level->state;
    const std::int32_t club = s.club_flag;
    s.club_flag = tick_club_;
    widescreen->present_fast(hook, true);
    s.club_flag = club;
    take_pending_shot(surface->renderer, presenter->pending_shot);
    log_filled_ = false;
    return;
  }
  // Optional dump of each presented frame as a numbered BMP in the folder, logged only when it was
  // written.
  if (!render_switches.dump_steady.empty() && core::dump_folder_usable(render_switches.dump_steady)) {
    char name[32];
    std::snprintf(name, sizeof name, "steady_fb_%04d.bmp", steady_dump_counter++);
    const std::string folder = render_switches.dump_steady;
    if (save_rgba_image(frame->rgba.data(), frame->width, frame->height, folder + "/" + name)) {
      append_frame_log(folder.c_str(), name);
    }
  }
  const systems::SystemsState& s = level->state;
  // Dirty uploads need a frame at the level scale, loaded HD text, no background hook, no secret
  // area and no debug overlay. Otherwise the whole frame is presented.
  const bool dirty_route = surface->text_loaded() && frame->width == kNativeWidth * scale && !hook && s.secret_flag == 0 &&
                           !options.debug.collision && !options.debug.entities && !options.debug.perf;
  // The log must have been filled since the last present, or it would describe an older picture.
  if (dirty_route && log_filled_) {
    presenter->present_dirty(*frame, draw_log,
                             background_cache_key(s, level->assets, scale, surface->hd_profile));
  } else {
    presenter->present(*frame, true, true);
  }
  log_filled_ = false;
}

void LevelFrameDriver::idle_background_warm() {
  // No warming without HD at scale 2 or more, nor on a tick that changed screen.
  if (!surface->hd || scale < 2 || level->state.screen_changed != 0) return;
  const double per_ms = 1000.0 / static_cast<double>(clock->frequency());
  const std::uint64_t now = clock->counter();
  const double elapsed = static_cast<double>(now - tick_start) / static_cast<double>(clock->frequency()) * 1000.0;
  // Example: 60 ms elapsed, plus 3 ms for the last step, plus the 2 ms reserve makes 65 > 64.925,
  // so this tick skips warming.
  if (elapsed + last_warm_ms + kWarmReserveMs > kWarmDeadlineMs) return;
  // With no warm job left, idle time stocks spare buffers instead.
  if (!warm_one_step()) (void)stock_buffers_step(kIdleStockStep);
  // The step's own duration predicts the next one's.
  last_warm_ms = static_cast<double>(clock->counter() - now) * per_ms;
}

bool LevelFrameDriver::warm_one_step() {
  // A job started on another screen is dropped, since it was prepared for that screen.
  if (warm_job != nullptr && warm_screen != level->state.screen) warm_job.reset();
  // Advancing a job counts as work done, even on the step that finishes it.
  if (warm_job != nullptr) {
    warm_job->advance();
    if (warm_job->done) warm_job.reset();
    return true;
  }
  // Null means no neighbour is left, and the false return lets callers move on to stocking.
  warm_job = prepare_neighbour_bg_upscale(*level, scale, surface->hd_profile);
  warm_screen = level->state.screen;
  return warm_job != nullptr;
}

bool LevelFrameDriver::warm_ahead_step() {
  if (!surface->hd || scale < 2) return false;
  // The first call starts the screen's own background before any neighbour's.
  if (!own_background_warmed_) {
    own_background_warmed_ = true;
    warm_job = std::make_unique<BackgroundWarmJob>();
    start_background_warm(*warm_job, level->state, level->assets, scale, surface->hd_profile);
    warm_screen = level->state.screen;
  }
  // Both each time: the first screen change may come before all the warming is done.
  const bool warmed = warm_one_step();
  const bool stocked = stock_buffers_step(kLoadingStockStep);
  return warmed || stocked;
}

bool LevelFrameDriver::stock_buffers_step(std::size_t step_bytes) {
  if (!surface->hd || scale < 2) return false;
  const bool wide = widescreen != nullptr && widescreen->active;
  const std::size_t rows = static_cast<std::size_t>(kNativeHeight) * static_cast<std::size_t>(scale);
  const std::size_t canvas = static_cast<std::size_t>(kNativeWidth) * static_cast<std::size_t>(scale) * rows * 4u;
  // In 4:3 only canvas-sized RGBA buffers are stocked, width * scale * height * scale * 4 bytes
  // each.
  if (!wide) return stock_spare_buffers(canvas, kCanvasBuffers, step_bytes);
  // In widescreen the presenter's working buffers come first. Then the strip, the wide canvases
  // and the 4:3 canvases, largest first, and || stops at the first size still being stocked.
  if (widescreen->stock_working_buffers(step_bytes)) return true;
  const std::size_t wide_canvas = static_cast<std::size_t>(widescreen->canvas_width) * static_cast<std::size_t>(scale) * rows * 4u;
  const std::size_t strip = static_cast<std::size_t>(kStripWidth) * static_cast<std::size_t>(scale) * rows * 4u;
  return stock_spare_buffers(strip, 1, step_bytes) || stock_spare_buffers(wide_canvas, kWideCanvasBuffers, step_bytes) ||
         stock_spare_buffers(canvas, kWideViewCanvasBuffers, step_bytes);
}

bool LevelFrameDriver::save_screenshot(const std::string& path, const BackgroundHook& hook) {
  if (widescreen != nullptr && widescreen->panorama_available()) {
    systems::SystemsState& s = level->state;
    const std::int32_t club = s.club_flag;
    s.club_flag = tick_club_;
    widescreen->present_fast(hook, false);
    s.club_flag = club;
    return save_renderer_image(surface->renderer, path);
  }
  const bool wide_active = widescreen != nullptr && widescreen->active;
  // Without widescreen or HD, the frame's own pixels are the picture and the renderer is
  // untouched. Otherwise the frame is presented and the back buffer is read.
  if (!wide_active && !surface->hd) return save_rgba_image(frame->rgba.data(), frame->width, frame->height, path);
  presenter->present(*frame, true, false);
  return save_renderer_image(surface->renderer, path);
}

void LevelFrameDriver::trace(std::int32_t sub) { write_trace_frame(options.draw_log, frame_number_, sub, level->state); }

void LevelFrameDriver::bubble_trace(std::int32_t sub) {
  if (!bubble_trace_on) return;
  for (const systems::Bubble& b : level->bubbles.bubbles) {
    const float dy = std::fabs(b.y - b.prev_y);
    // Traces only slow bubbles, rise speed at most 1.2, that moved more than 0.01 and at most 16,
    // and only the first one found in each sub-frame.
    if (b.rise_speed > kTracedRiseSpeed || dy <= kTracedMinStep || dy > 16.0f) continue;
    std::fprintf(stderr, "[BUBTRACE] vy=%.2f f=%d sub=%d y=%.3f native_int=%d hd_int=%ld\n", static_cast<double>(b.rise_speed),
                 frame_number_, sub, static_cast<double>(b.y), static_cast<int>(b.y), std::lround(b.y * static_cast<float>(scale)));
    return;
  }
}

}  // namespace vardoke::presentation
