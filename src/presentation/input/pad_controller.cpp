#include "presentation/input/pad_controller.h"

#include <cstdio>

#include "presentation/input/pad_bindings.h"

namespace vardoke::presentation {
namespace {

SDL_GameController*& pad() {
  static SDL_GameController* open = nullptr;
  return open;
}

// Menus first: a level or an arena claims the controller for play while it has the focus.
bool& gameplay_focus() {
  static bool gameplay = false;
  return gameplay;
}

bool button_down(SDL_GameControllerButton button) {
  return pad() != nullptr && SDL_GameControllerGetButton(pad(), button) != 0;
}

std::int32_t axis(SDL_GameControllerAxis which) {
  return pad() != nullptr ? SDL_GameControllerGetAxis(pad(), which) : 0;
}

bool name_pressed(const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return button_down(button);
  const SDL_GameControllerAxis which = SDL_GameControllerGetAxisFromString(name.c_str());
  return which != SDL_CONTROLLER_AXIS_INVALID && axis(which) > kPadTriggerPressed;
}

bool modifier_held() { return pad_binding_pressed(pad_bindings().modifier); }

}  // namespace

SDL_GameController* open_pad() { return pad(); }

void open_first_controller() {
  if (pad() != nullptr) return;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) continue;
    SDL_GameController* opened = SDL_GameControllerOpen(i);
    if (opened == nullptr) continue;
    pad() = opened;
    const char* name = SDL_GameControllerName(opened);
    std::printf("gamepad: %s connected\n", name != nullptr ? name : "controller");
    std::fflush(stdout);
    return;
  }
}

bool close_pad_if(SDL_JoystickID instance_id) {
  if (pad() == nullptr || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad())) != instance_id) return false;
  close_pad();
  return true;
}

void close_pad() {
  if (pad() != nullptr) SDL_GameControllerClose(pad());
  pad() = nullptr;
}

bool pad_binding_pressed(const std::vector<std::string>& names) {
  if (pad() == nullptr) return false;
  for (const std::string& name : names) {
    if (name_pressed(name)) return true;
  }
  return false;
}

bool pad_left_held() {
  return button_down(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || axis(SDL_CONTROLLER_AXIS_LEFTX) < -pad_bindings().deadzone;
}

bool pad_right_held() {
  return button_down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || axis(SDL_CONTROLLER_AXIS_LEFTX) > pad_bindings().deadzone;
}

bool pad_jump_held() {
  return button_down(SDL_CONTROLLER_BUTTON_DPAD_UP) || axis(SDL_CONTROLLER_AXIS_LEFTY) < -pad_bindings().deadzone ||
         (pad_binding_pressed(pad_bindings().jump) && !modifier_held());
}

bool pad_down_held() {
  return button_down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || axis(SDL_CONTROLLER_AXIS_LEFTY) > pad_bindings().deadzone;
}

bool pad_attack_held() { return pad_binding_pressed(pad_bindings().attack) && !modifier_held(); }

void set_pad_gameplay_focus(bool gameplay) { gameplay_focus() = gameplay; }
bool pad_gameplay_focus() { return gameplay_focus(); }

}  // namespace vardoke::presentation
