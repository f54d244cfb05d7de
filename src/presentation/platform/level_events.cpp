/*
 * Drains the SDL event queue once per level frame and routes each event in a fixed order.
 * Fullscreen toggles are handled first, then window close, then the open bug-report form (which
 * gets every event), then key-downs. A key-down goes to the pause menu if paused, else to the
 * cheat picker if open, else to the level hotkeys. The pad is given play focus only when none of
 * those overlays holds input as polling begins.
 */
#include "presentation/platform/level_events.h"

#include <algorithm>
#include <cstdio>

#include "core/pump_chores.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_controller.h"
#include "systems/rewards.h"

namespace vardoke::presentation {
namespace {

// Back and Cheats close the picker, Up and Down wrap the selection, and Confirm or a digit key
// grants a power-up and closes it. Other keys are ignored.
void handle_picker_key(const LevelEventTargets& t, const SDL_Keysym& key) {
  CheatPicker& picker = *t.picker;
  const SDL_Keycode code = key.sym;
  if (key_is_bound(code, KeyAction::Back) || key_is_bound(code, KeyAction::Cheats)) {
    picker.open = false;
  } else if (key_is_bound(code, KeyAction::Up)) {
    // Adding kPickerRows - 1 instead of subtracting 1 keeps the modulo non-negative, so row 0
    // wraps to the last row.
    picker.selected = (picker.selected + kPickerRows - 1) % kPickerRows;
  } else if (key_is_bound(code, KeyAction::Down)) {
    picker.selected = (picker.selected + 1) % kPickerRows;
  } else if (key_is_bound(code, KeyAction::Confirm)) {
    grant_power_up(*t.state, picker.selected);
    picker.open = false;
  } else if (code >= SDLK_1 && code <= SDLK_6) {
    grant_power_up(*t.state, static_cast<std::int32_t>(code - SDLK_1));
    picker.open = false;
  }
}

}  // namespace

void grant_power_up(systems::SystemsState& s, std::int32_t power_up) {
  // An out-of-range index changes nothing and prints nothing.
  if (power_up < 0 || power_up >= systems::kPowerUpCount) return;
  systems::apply_power_up(s, power_up);
  std::printf("cheat: granted %s\n", power_up_name(power_up));
  // Flushed so the line shows at once even when stdout is piped.
  std::fflush(stdout);
}

void handle_level_key(const LevelEventTargets& t, const SDL_Keysym& key) {
  PauseService& pause = *t.pause;
  // While paused, every key-down belongs to the pause menu's routing.
  if (pause.paused) {
    pause.routing.keydown(key.sym);
    return;
  }
  if (t.picker->open) {
    handle_picker_key(t, key);
    return;
  }
  // Pause, save, load and quit are matched by scancode; bug report and cheats by keycode. The
  // first matching branch wins.
  const auto scancode = static_cast<std::int32_t>(key.scancode);
  if (key_scancode_bound(scancode, KeyAction::Pause)) {
    // When the pause menu cannot open, the key asks to quit to the title instead. That needs
    // `quit_title` to be set.
    if (!pause.open_pause_menu()) *t.quit_title = true;
  } else if (key_is_bound(key.sym, KeyAction::BugReport)) {
    if (t.form != nullptr) t.form->open();
  } else if (key_is_bound(key.sym, KeyAction::Cheats) && t.cheats_allowed) {
    t.picker->open = true;
    // The picker always opens on its first row.
    t.picker->selected = 0;
  } else if (key_scancode_bound(scancode, KeyAction::QuickSave)) {
    pause.on_save_key();
  } else if (key_scancode_bound(scancode, KeyAction::QuickLoad)) {
    pause.on_load_key();
  } else if (key_scancode_bound(scancode, KeyAction::Quit)) {
    pause.on_quit_key();
  }
}

bool poll_level_events(const LevelEventTargets& t) {
  // Re-checked for each event, because a key handled earlier in the same drain may open the form.
  const auto form_open = [&t] { return t.form != nullptr && t.form->is_open; };
  // Focus is decided once, from the overlay state before any event of this poll is handled.
  const PadFocus focus(t.pad, !t.pause->paused && !t.picker->open && !form_open());
  core::run_pump_chores();
  bool closed = false;
  SDL_Event event;
  // Draining stops at the first quit event, leaving anything after it queued.
  while (!closed && SDL_PollEvent(&event) != 0) {
    if (t.window != nullptr && is_fullscreen_toggle(event)) {
      toggle_fullscreen(t.window);
    } else if (event.type == SDL_QUIT) {
      closed = true;
    } else if (form_open()) {
      t.form->handle_event(event);
    } else if (event.type == SDL_KEYDOWN) {
      handle_level_key(t, event.key.keysym);
    }
  }
  // A quit latched elsewhere also ends the level, even with no quit event this frame.
  return closed || quit_latched();
}

}  // namespace vardoke::presentation
