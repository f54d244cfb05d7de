#pragma once
// The presentation side of one platform level: built on the level's surface, it owns the frame (the
// native frame, or the HD canvas of 320*s x 200*s), the widescreen presenter, the banners, the frame
// presenter, the tick driver with smooth sub-frames and the screen presenter of the blocking
// sequences, and wires their pointers and callbacks to the loaded level. The runner composes,
// draws the HUD and renders each tick through it; loading, fade and tally present through it.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/tick_ms.h"
#include "presentation/level/loaded.h"
#include "presentation/menu/cheat_picker.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/menu/report/report_form.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/screen_presenter.h"
#include "presentation/display/transition/screen_transition.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/play/game_options.h"
#include "presentation/platform/level_banners.h"
#include "presentation/platform/level_effects.h"

namespace vardoke::presentation {

// What the runner lends the view; everything outlives it.
struct LevelViewDeps {
  const GameOptions* options = nullptr;
  Loaded* level = nullptr;
  LevelEffectState* effects = nullptr;
  FrameStats* stats = nullptr;
  std::string* pending_shot = nullptr;      // taken by the next present
  const CheatPicker* picker = nullptr;
  std::function<bool()> gameplay_frozen;    // a menu, form or picker holds the game
  std::FILE* draw_log = nullptr;            // VARDOKE_DRAW_LOG, when open
  std::string banner_style;                 // VARDOKE_BANNER_FX, else the banner_fx option
  std::optional<std::int32_t> forced_subframes;  // VARDOKE_SMOOTH_SUBFRAMES, when set
  std::int32_t frame_ms = core::kTickMs;
  const TickPacer* tick_pacer = nullptr;    // ends every tick; its deadline ends the sub-frames
  BugReportFolders bug_reports;             // the session's
};

// What the level-3 descent sequence draws and presents with.
struct DescentCtx {
  LevelSurface* surface = nullptr;
  WidescreenPresenter* widescreen = nullptr;
  Loaded* level = nullptr;
  const GameOptions* options = nullptr;
  bool* running = nullptr;
  LevelEffectState* effects = nullptr;
  std::int32_t frame_ms = core::kTickMs;
  std::int32_t bubble_count = 36;  // written into the effects when the descent ends
  std::function<void(FrameBuffer&, bool with_hud_layout, bool do_present)> present;
  std::int32_t from_screen = 0;
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
  std::string dump_folder;  // every frame of the descent saved there; empty: none
  std::filesystem::path bug_report_folder;  // where the bug-report key saves a widescreen frame
};

class LevelView {
 public:
  LevelView(LevelSurface& surface, const LevelViewDeps& deps);
  LevelView(const LevelView&) = delete;
  LevelView& operator=(const LevelView&) = delete;

  // The tick's own composition (world, level effects) into the frame, with the secret-area bubble
  // hook in enhanced mode; notes the start of the frame's work.
  void compose_tick();
  // "GET READY!" starts when the countdown turns 17.
  void note_countdown() { banners.note_countdown(); }
  void draw_hud() { presenter.draw_hud(frame); }
  // Plays the screen transition the tick left pending, over the composed frame and its HUD.
  void play_transition(const TransitionEnv& env) { transitions.play_pending(*deps_.level, presenter, frame, env, hook_); }
  // Renders and presents the tick (sub-frames with smooth motion); true when they paced it.
  bool render_tick(std::int32_t frame_number);
  // What the tick looks like, without presenting it; false when it was not written.
  [[nodiscard]] bool save_screenshot(const std::string& path) { return driver.save_screenshot(path, hook_); }

  DescentCtx descent_ctx(bool* running);
  // The bug-report form's hooks: the world at scale 1 without the HUD (god mode as the runner has
  // it), the view's present, and a capture that writes the report through `write_report`.
  ReportFormService::FreezeDeps report_deps(bool god, std::int32_t display_level, std::int32_t internal_level);
  // One report of the frozen picture; true when its folder was written.
  [[nodiscard]] bool write_report(const FrameBuffer& frozen, const BugAnnotations& notes, std::int32_t display_level,
                                  std::int32_t internal_level);
  // The renderer and window facts with the view's aspect, HD scale and widescreen margins.
  DisplayInfo display_info();
  // One step of warming the first frames' HD pictures, the level's sprites first; false when nothing
  // is left.
  bool warm_ahead();
  // Screens that get their frames through the screen presenter (fades, classic text screens).
  std::function<bool(const FrameBuffer&)> screen_fn() { return screen.fn(); }

  LevelSurface& surface() { return *surface_; }

 private:
  LevelSurface* surface_;
  LevelViewDeps deps_;

 public:
  std::unique_ptr<WidescreenPresenter> widescreen;
  FrameBuffer frame;  // the native frame, or the HD canvas
  BannerFx banners;
  FramePresenter presenter;
  std::function<void(FrameBuffer&, bool, bool)> present_fn;
  LevelFrameDriver driver;
  ScreenPresenter screen;
  ScreenTransitions transitions;

 private:
  void wire_presenter();
  void wire_driver();
  void set_logical_size();
  void warm_hd_sprites();

  // The sprites are upscaled after the loading screen's first picture, not before it; the first tick
  // warms them when the loading screen had no spare moment.
  bool sprites_warm_ = false;
  TickOrigin origin_;
  BackgroundHook hook_;
  FrameBuffer scratch_;
};

}  // namespace vardoke::presentation
