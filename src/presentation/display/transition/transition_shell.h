#pragma once
// What the screen-transition players reach the level, the presenter and the window through: one
// context per transition, built by make_transition_ctx from the level, the frame presenter and the
// runner's environment. The players present, pace and pump events only through it, so tests run them
// on counted paths with recording callbacks.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/tick_ms.h"
#include "enhance/hd_asset_cache.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/display/clock.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/render_target.h"
#include "presentation/render/transition/transition_state.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

class FramePresenter;
class WidescreenPresenter;

// One transition frame as it was shown: "trans" (classic frames at the canvas size), "wtrans"
// (widescreen frames at the output scale) or "ptrans" (the panorama's native window, kind -1).
struct TransitionFrame {
  const char* series = "";
  std::int32_t kind = 0;
  const std::uint8_t* rgba = nullptr;
  std::int32_t width = 0, height = 0;
  std::int32_t scale = 1;  // pixels per native pixel
};
using TransitionFrameObserver = std::function<void(const TransitionFrame&)>;

// What the runner hands each transition.
struct TransitionEnv {
  bool* running = nullptr;      // cleared when the window is closed during the transition
  std::FILE* trace = nullptr;   // the draw log, or null
  std::int32_t frame_ms = core::kTickMs;
  bool smooth = false;          // the run's smooth-motion option
  bool unthrottled = false;     // the run's: no frame slot is waited for
  std::string dump_dir;         // VARDOKE_DUMP_TRANSITION: every frame saved there; empty: none
  TransitionFrameObserver on_frame;  // sees every frame shown (the sim's strip); may be empty
};

struct TransitionShellCtx {
  SDL_Window* window = nullptr;
  bool* running = nullptr;
  std::FILE* trace = nullptr;
  std::int32_t frame_ms = core::kTickMs;
  bool smooth = false;
  std::uint32_t last_frame_ticks = 0;  // the clock's milliseconds at the last paced frame; 0: none yet
  bool hd = false;
  std::int32_t scale = 1;
  const std::string* hd_profile = nullptr;
  WidescreenPresenter* widescreen = nullptr;
  enhance::HdAssetCache* hd_cache = nullptr;
  systems::SystemsState* state = nullptr;
  Loaded* level = nullptr;
  std::int32_t screen_count = 0;
  std::int32_t exit_x = 0, land_x = 0, land_y = 0;

  // A classic frame (the canvas size) through the frame presenter, with the HUD layout, presented.
  std::function<void(FrameBuffer&)> show_frame;
  // A target over a frame: HD over an HD surface's 320*s canvas, else scale 1; unbounded, tick frame.
  std::function<RenderTarget(FrameBuffer&)> make_target;
  // A native picture of any screen: its stored entities, or its monsters at home.
  std::function<void(std::int32_t screen, FrameBuffer& out, bool with_stored_entities)> render_screen;
  // The native panorama of a screen with margin m over an optional background frame.
  std::function<void(std::int32_t screen, std::int32_t margin, const FrameBuffer* background,
                     std::vector<std::uint8_t>& out)>
      render_panorama;
  std::function<void(std::int32_t screen, LevelRenderAssets& assets, systems::SystemsState& state)> screen_view;
  // A widescreen canvas already at the output scale (W*s x 200*s), with the HUD, presented.
  std::function<void(std::vector<std::uint8_t>& canvas)> show_wide_frame;

  // The edges the runner gives: whether pacing waits (its run's unthrottled flag), the clock it waits
  // on, the event pump (false: the window was closed; other events stay queued), the dump folder and the
  // frame observer.
  bool unthrottled = false;
  Clock* clock = &process_clock();
  std::function<bool()> pump_events;
  std::string dump_dir;
  TransitionFrameObserver on_frame;

  // Waits for the frame slot (unless unthrottled) and pumps the events; false, with the running flag
  // cleared, when the window was closed.
  bool pace_frame(std::uint32_t ms);
  bool still_running() const { return running == nullptr || *running; }
};

TransitionShellCtx make_transition_ctx(Loaded& level, FramePresenter& presenter, const TransitionState& ts,
                                       const TransitionEnv& env);

}  // namespace vardoke::presentation
