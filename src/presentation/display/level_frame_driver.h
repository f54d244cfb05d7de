#pragma once
// Renders one tick of a platform level: plainly (one picture) or in smooth sub-frames between the
// positions before and after the tick, then spends the tick's idle time warming the HD background
// of the next screen. The level view builds one per level and wires its pointers and hooks.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "presentation/level/loaded.h"
#include "presentation/render/background_warm.h"
#include "presentation/display/clock.h"
#include "presentation/render/debug_overlays.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/render_target.h"
#include "presentation/render/smooth_motion.h"
#include "presentation/display/pace_trace.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

class FramePresenter;
class LevelSurface;
class WidescreenPresenter;

// The frame's render target: an HD target over a 320*s canvas of an HD surface, else native scale 1;
// unbounded, tick frame, no draw log.
RenderTarget make_level_target(FrameBuffer& canvas, const LevelSurface& surface, enhance::HdAssetCache* hd_cache);

// What the runner tells the driver about its run.
struct DriverOptions {
  bool smooth_motion = false;
  bool deterministic = false;  // --play-frames or --play-shot: one picture per tick
  bool unthrottled = false;    // a scripted run: the sub-frames never wait
  DebugOverlayInputs debug;
  std::FILE* draw_log = nullptr;  // VARDOKE_DRAW_LOG, when open
};

// The screen and cave/secret state of the previous tick: a change makes every position snap.
struct TickOrigin {
  std::int32_t screen = 0;
  bool in_cave_or_secret = false;
};

class LevelFrameDriver {
 public:
  // The tick's own composition into the frame, its draw log filled (the runner's compose hook).
  // Remembers the club value it drew, which the sub-frames show.
  void compose_tick(const BackgroundHook& hook);
  // Renders and presents the tick; true when its sub-frames already paced it.
  bool render_tick(const TickOrigin& previous, const BackgroundHook& hook, bool hd_bubbles, std::int32_t frame_number);
  // One sub-frame at fraction t (index from 1).
  void render_subframe(double t, std::int32_t sub);
  void present_frame(const BackgroundHook& hook);
  void idle_background_warm();
  // One step of warming outside a tick (the loading screen's spare time): the screen's own HD
  // background first, then its neighbours', and beside them a step of stocking the spare buffers
  // screen changes take. False when there was nothing left to do.
  bool warm_ahead_step();
  // Saves what the tick looks like without presenting it; false when the file was not written.
  bool save_screenshot(const std::string& path, const BackgroundHook& hook);

  Loaded* level = nullptr;
  LevelSurface* surface = nullptr;
  FrameBuffer* frame = nullptr;  // the native frame or the HD canvas
  WidescreenPresenter* widescreen = nullptr;
  FramePresenter* presenter = nullptr;
  DriverOptions options;
  std::int32_t scale = 1;
  SmoothPacer pacer;
  Clock* clock = &process_clock();
  // Level effects drawn after the world (released balloons), and the fraction they interpolate with.
  std::function<void(RenderTarget&)> draw_level_effects;
  std::function<void(float)> set_effect_fraction;
  std::vector<DrawLogEntry> draw_log;
  std::uint64_t tick_start = 0;  // the clock's counter at the start of the frame
  double last_warm_ms = 0;
  std::unique_ptr<BackgroundWarmJob> warm_job;
  std::int32_t warm_screen = -1;
  float smooth_player_x = 0, smooth_player_y = 0;
  std::int32_t screenshot_frame = -1;

 private:
  struct SubframeContext {
    bool teleport = false;
    bool hd_bubbles = false;
    std::int32_t frame_number = 0;
    const BackgroundHook* hook = nullptr;
  };
  void trace(std::int32_t sub);
  void bubble_trace(std::int32_t sub);

  SmoothSnapshot snapshot_;
  SubframeContext context_;
  std::vector<std::pair<float, float>> saved_bubbles_;
  std::int32_t tick_club_ = 0;   // the club value the tick's composition drew
  bool log_filled_ = false;      // the draw log was filled since the last present
  std::int32_t frame_number_ = 0;
  bool own_background_warmed_ = false;
  bool warm_one_step();
  // One step of stocking the spare buffers a screen change of this view takes; false when stocked.
  bool stock_buffers_step(std::size_t step_bytes);

 public:
  // Diagnostics the runner switches on.
  bool bubble_trace_on = false;
  PaceTrace pace_trace;
};

}  // namespace vardoke::presentation
