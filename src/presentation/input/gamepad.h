#pragma once
// The game controller's SDL side: starting the controller subsystem at session start, and the event
// watch that opens and closes controllers as they come and go and turns button presses into the key
// events menus and hotkeys read (or into a captured button for a menu that rebinds one). Gameplay
// reads the held buttons itself (presentation/input/pad_controller.h).
#include <SDL.h>

#include <string>

#include "presentation/input/pad_state.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

// Session start, before the keyboard bindings: the controller table from the options (a message per
// unknown button name); then, once for the session's controller state `pad`, the controller subsystem
// with buttons named by their position, the event watch (which keeps `pad`: it must outlive the
// watch) and the first controller. A subsystem that fails to start leaves the keyboard alone in
// charge, and the next session start tries again.
void init_gamepad(PadState& pad, const GameOptions& options);

// Session end, before SDL shuts down: closes the controller and removes the watch, so that the next
// session (in the same process) starts them afresh.
void shutdown_gamepad(PadState& pad);

// What the watch does with one event entering the queue; every other event is left alone.
void handle_gamepad_event(PadState& pad, const SDL_Event& event);

// Ends a controller binding capture with this button and wakes the menu's capture handling with a
// key-down of keycode 0, which every other screen ignores.
void deliver_pad_capture(const std::string& name);

}  // namespace vardoke::presentation
