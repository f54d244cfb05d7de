/*
 * Reads the session's single SDL game controller: it opens the first usable device, closes it by
 * joystick instance id or outright, and answers gameplay's held-state questions. Every query goes
 * through button_down and axis, which treat a null `open` as nothing pressed and a centred axis,
 * so callers never check for a controller first. A binding name is resolved at each query: a name
 * SDL knows as a button is read as that button, otherwise as an axis compared with
 * kPadTriggerPressed. Jump and attack bindings read as released while the modifier binding is
 * held. PadFocus swaps PadState::gameplay_focus for its lifetime and restores it when destroyed.
 */
#include "presentation/input/pad_controller.h"

#include <cstdio>

#include "presentation/input/pad_bindings.h"

namespace vardoke::presentation {
namespace {

bool button_down(const PadState& pad, SDL_GameControllerButton button) {
  return pad.open != nullptr && SDL_GameControllerGetButton(pad.open, button) != 0;
}

std::int32_t axis(const PadState& pad, SDL_GameControllerAxis which) {
  return pad.open != nullptr ? SDL_GameControllerGetAxis(pad.open, which) : 0;
}

// Button names are tried first. A name that is neither a button nor an axis reads as not pressed.
// Only positive axis values count, so a trigger counts as pressed above kPadTriggerPressed, and a
// stick axis counts only in its positive direction.
bool name_pressed(const PadState& pad, const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return button_down(pad, button);
  const SDL_GameControllerAxis which = SDL_GameControllerGetAxisFromString(name.c_str());
  return which != SDL_CONTROLLER_AXIS_INVALID && axis(pad, which) > kPadTriggerPressed;
}

bool modifier_held(const PadState& pad) { return pad_binding_pressed(pad, pad_bindings().modifier); }

}  // namespace

void open_first_controller(PadState& pad) {
  // An open controller is kept, so a second device plugged in meanwhile stays unopened.
  if (pad.open != nullptr) return;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) continue;
    SDL_GameController* opened = SDL_GameControllerOpen(i);
    if (opened == nullptr) continue;
    pad.open = opened;
    const char* name = SDL_GameControllerName(opened);
    std::printf("gamepad: %s connected\n", name != nullptr ? name : "controller");
    // Flushed at once so the line appears even when stdout is buffered into a file or pipe.
    std::fflush(stdout);
    return;
  }
}

bool close_pad_if(PadState& pad, SDL_JoystickID instance_id) {
  // A removal event for any other device leaves the open controller alone and returns false.
  if (pad.open == nullptr || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.open)) != instance_id) return false;
  close_pad(pad);
  return true;
}

void close_pad(PadState& pad) {
  if (pad.open != nullptr) SDL_GameControllerClose(pad.open);
  // Set to null even when it already was, so calling this twice closes nothing twice.
  pad.open = nullptr;
}

bool pad_binding_pressed(const PadState& pad, const std::vector<std::string>& names) {
  // With no controller the answer is false without looking up any name.
  if (pad.open == nullptr) return false;
  for (const std::string& name : names) {
    if (name_pressed(pad, name)) return true;
  }
  return false;
}

bool pad_left_held(const PadState& pad) {
  // The comparison is strict: a stick value of exactly minus the dead zone does not count as left.
  return button_down(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
         axis(pad, SDL_CONTROLLER_AXIS_LEFTX) < -pad_bindings().deadzone;
}

bool pad_right_held(const PadState& pad) {
  return button_down(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
         axis(pad, SDL_CONTROLLER_AXIS_LEFTX) > pad_bindings().deadzone;
}

bool pad_jump_held(const PadState& pad) {
  // Stick up is negative Y on SDL's axes.
  return button_down(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) ||
         axis(pad, SDL_CONTROLLER_AXIS_LEFTY) < -pad_bindings().deadzone ||
         (pad_binding_pressed(pad, pad_bindings().jump) && !modifier_held(pad));
}

bool pad_down_held(const PadState& pad) {
  return button_down(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
         axis(pad, SDL_CONTROLLER_AXIS_LEFTY) > pad_bindings().deadzone;
}

bool pad_attack_held(const PadState& pad) {
  return pad_binding_pressed(pad, pad_bindings().attack) && !modifier_held(pad);
}

// With a null pad, saved_ keeps false and the destructor writes nothing.
PadFocus::PadFocus(PadState* pad, bool gameplay) : pad_(pad) {
  if (pad_ == nullptr) return;
  saved_ = pad_->gameplay_focus;
  pad_->gameplay_focus = gameplay;
}

// Puts back the value found at construction, so nested PadFocus objects unwind to the outermost
// one's starting focus.
PadFocus::~PadFocus() {
  if (pad_ != nullptr) pad_->gameplay_focus = saved_;
}

}  // namespace vardoke::presentation
