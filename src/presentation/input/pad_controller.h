#pragma once
// The one game controller the program reads, and what gameplay asks of it tick by tick: held buttons,
// the d-pad and the left stick. Without an open controller every question answers false. The
// controller's events (hot-plug, buttons for the menus) are handled by the session's event watch.
#include <SDL.h>

#include <string>
#include <vector>

namespace vardoke::presentation {

// The open controller, or null.
SDL_GameController* open_pad();

// With no controller open: opens the first joystick SDL reports as a game controller and can open,
// and prints "gamepad: <name> connected". Devices that fail to open are skipped.
void open_first_controller();
// Closes the open controller when it has this joystick instance id; true when it did.
bool close_pad_if(SDL_JoystickID instance_id);
// Closes the open controller, if any, without a word (the session's end).
void close_pad();

// Any listed name is a button held down or a trigger pressed beyond kPadTriggerPressed.
bool pad_binding_pressed(const std::vector<std::string>& names);

// Gameplay's held state: the d-pad or the left stick past the dead zone (strictly). Jump is also the
// jump binding while the modifier is not held; attack is the attack binding on the same condition,
// since modifier and attack together are the bug-report shortcut.
bool pad_left_held();
bool pad_right_held();
bool pad_jump_held();
bool pad_down_held();
bool pad_attack_held();

// Whether controller buttons are read as gameplay (true) or as menu keys. The level's and the arena's
// event loops set it while play has the focus and put back what they found.
void set_pad_gameplay_focus(bool gameplay);
bool pad_gameplay_focus();

}  // namespace vardoke::presentation
