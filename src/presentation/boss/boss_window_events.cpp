/*
 * Pumps SDL events for one boss-fight frame and turns them into fullscreen, quit, bug-report and
 * pause actions. The outcome is written into the caller's BossRunResult and running flag.
 * route_boss_key decides what one key press does once the form is closed, and the pause decides
 * for itself whether it can open.
 */
#include "presentation/boss/boss_window_events.h"

#include "core/pump_chores.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_controller.h"

namespace vardoke::presentation {
namespace {

constexpr const char* kPauseScreen = "pause_boss";

}  // namespace

void route_boss_key(const SDL_Keysym& key, ReportFormService& form, BossPause& pause, bool replaying,
                    BossRunResult& result, bool& running) {
  // Even the pause and quit keys go to the pause's own routing here, so closing the pause is the
  // menu's business.
  if (pause.paused) {
    pause.routing.keydown(key.sym);
  } else if (key_scancode_bound(key.scancode, KeyAction::Pause)) {
    // A replay must play to its end as recorded: the pause key leaves it instead of pausing it.
    if (replaying || !pause.open(kPauseScreen)) {
      result.to_title = true;
      running = false;
    }
  } else if (key_is_bound(key.sym, KeyAction::BugReport)) {
    form.open();
  } else if (!replaying && key_scancode_bound(key.scancode, KeyAction::Quit)) {
    // The quit key first opens the pause, and quit_key() then turns it to the exit question. If
    // the pause cannot open, the key does nothing.
    if (pause.open(kPauseScreen)) pause.quit_key();
  }
}

void poll_boss_events(SDL_Window* window, PadState* pad, ReportFormService& form, BossPause& pause, bool replaying,
                      BossRunResult& result, bool& running) {
  // The focus is held only for this call: play owns the pad while neither the form nor the pause
  // is open.
  const PadFocus focus(pad, !form.is_open && !pause.paused);
  core::run_pump_chores();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The branch order sets the priority: fullscreen first, then quit, then the form, and plain
    // key presses last.
    if (window != nullptr && is_fullscreen_toggle(event)) {
      toggle_fullscreen(window);
    } else if (event.type == SDL_QUIT || quit_latched()) {
      result.to_title = true;
      result.quit_program = true;
      running = false;
    } else if (form.is_open) {
      form.handle_event(event);
    } else if (event.type == SDL_KEYDOWN) {
      route_boss_key(event.key.keysym, form, pause, replaying, result, running);
    }
  }
  // A close that another loop drained ends the fight too.
  if (quit_latched()) {
    result.to_title = true;
    result.quit_program = true;
    running = false;
  }
}

}  // namespace vardoke::presentation
