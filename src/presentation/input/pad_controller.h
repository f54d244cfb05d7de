#pragma once
// The one game controller a session reads, and what gameplay asks of it tick by tick: held buttons,
// the d-pad and the left stick. Without an open controller every question answers false. The
// controller's events (hot-plug, buttons for the menus) are handled by the session's event watch.
#include <SDL.h>

#include <string>
#include <vector>

#include "presentation/input/pad_state.h"

namespace vardoke::presentation {

// With no controller open: opens the first joystick SDL reports as a game controller and can open,
// and prints "gamepad: <name> connected". Devices that fail to open are skipped.
void open_first_controller(PadState& pad);
// Closes the open controller when it has this joystick instance id; true when it did.
bool close_pad_if(PadState& pad, SDL_JoystickID instance_id);
// Closes the open controller, if any, without a word (the session's end).
void close_pad(PadState& pad);

// Any listed name is a button held down or a trigger pressed beyond kPadTriggerPressed.
bool pad_binding_pressed(const PadState& pad, const std::vector<std::string>& names);

// Gameplay's held state: the d-pad or the left stick past the dead zone (strictly). Jump is also the
// jump binding while the modifier is not held; attack is the attack binding on the same condition,
// since modifier and attack together are the bug-report shortcut.
bool pad_left_held(const PadState& pad);
bool pad_right_held(const PadState& pad);
bool pad_jump_held(const PadState& pad);
bool pad_down_held(const PadState& pad);
bool pad_attack_held(const PadState& pad);

// Gives play the controller's buttons (or the menus) for as long as it lives, then puts back the focus
// it found: the level's and the arena's event loops hold one while they drain the queue. A null
// controller state is left alone.
class PadFocus {
 public:
  PadFocus(PadState* pad, bool gameplay);
  ~PadFocus();
  PadFocus(const PadFocus&) = delete;
  PadFocus& operator=(const PadFocus&) = delete;

 private:
  PadState* pad_;
  bool saved_ = false;
};

}  // namespace vardoke::presentation
