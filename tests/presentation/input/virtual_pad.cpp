/*
 * Attaches an SDL virtual joystick typed as a game controller and drives it from tests. The object
 * keeps its own joystick handle to set buttons and axes, and detach closes that handle before
 * unplugging the device. pump_keys drains the event queue into a list of signed keycodes.
 */
#include "presentation/input/virtual_pad.h"

namespace vardoke::testkit {

VirtualPad::VirtualPad(std::uint16_t vendor, std::uint16_t product) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Every controller axis and button is declared, so any SDL_GameControllerAxis or
  // SDL_GameControllerButton value passed later is within range.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.vendor_id = vendor;
  desc.product_id = product;
  desc.name = "Test Pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  // If attaching fails, the handle stays null and attached() reports false.
  if (index < 0) return;
  // A joystick handle of our own sets the state; the program opens the device as a controller.
  joystick_ = SDL_JoystickOpen(index);
}

VirtualPad::~VirtualPad() { detach(); }

void VirtualPad::set_button(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::set_axis(SDL_GameControllerAxis axis, std::int16_t value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::detach() {
  if (joystick_ == nullptr) return;
  // The count and the instance id are read while the handle is still open. The id then finds the
  // device index, which is what SDL_JoystickDetachVirtual takes.
  const int count = SDL_NumJoysticks();
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < count; ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

std::vector<std::int32_t> pump_keys() {
  std::vector<std::int32_t> keys;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN) keys.push_back(event.key.keysym.sym);
    // Key-ups are negated, so a press and release of Return read as SDLK_RETURN followed by
    // -SDLK_RETURN.
    if (event.type == SDL_KEYUP) keys.push_back(-event.key.keysym.sym);
  }
  return keys;
}

}  // namespace vardoke::testkit
