#pragma once
// The event queue of a platform level, drained once per frame before the world steps: the window's
// own keys, the overlays that have the keyboard (bug-report form, pause menu, cheat picker) and the
// level hotkeys.
// Movement is not read here: it is sampled from the held keys per tick.
#include <SDL.h>

#include <cstdint>

#include "presentation/menu/cheat_picker.h"
#include "presentation/menu/pause_service.h"
#include "presentation/menu/report/report_form.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

struct PadState;

// Applies power-up n (0 to 5) to the level and prints "cheat: granted <NAME>".
void grant_power_up(systems::SystemsState& state, std::int32_t power_up);

struct LevelEventTargets {
  SDL_Window* window = nullptr;
  PauseService* pause = nullptr;
  CheatPicker* picker = nullptr;
  systems::SystemsState* state = nullptr;
  bool* quit_title = nullptr;  // set by the Pause key when there is no menu model
  bool cheats_allowed = false;
  ReportFormService* form = nullptr;  // may be null: the bug-report key then does nothing
  // The session's controller, whose buttons read as play while no overlay is open; may be null.
  PadState* pad = nullptr;
};

// True when the window was closed (the events after it stay queued).
[[nodiscard]] bool poll_level_events(const LevelEventTargets& targets);

// One key-down as the level reads it (the window's keys excluded); public for tests.
void handle_level_key(const LevelEventTargets& targets, const SDL_Keysym& key);

}  // namespace vardoke::presentation
