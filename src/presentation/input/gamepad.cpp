/*
 * Turns SDL controller events into game input through an event watch that holds the session's
 * PadState. Trigger pulls and button presses become synthetic key events through the pad bindings,
 * or end a menu's live capture with the button's name instead. init_gamepad applies the bindings
 * and starts the subsystem, the watch and the first controller once per session. shutdown_gamepad
 * undoes these, so a later init starts afresh.
 */
#include "presentation/input/gamepad.h"

#include <cstdio>

#include "presentation/input/pad_bindings.h"
#include "presentation/input/pad_controller.h"
#include "presentation/input/pad_keys.h"
#include "presentation/input/synthetic_keys.h"

namespace vardoke::presentation {
namespace {

// The session's controller state rides along as the watch's userdata.
int gamepad_event_watch(void* pad, SDL_Event* event) {
  handle_gamepad_event(*static_cast<PadState*>(pad), *event);
  return 1;
}

void push_button_key(const PadState& pad, const std::string& name, bool pressed) {
  // The key depends on whether play has focus and whether the modifier binding is held.
  // SDLK_UNKNOWN means the button has no key here, and nothing is pushed.
  const std::int32_t key = pad_key_for_button(name, pad.gameplay_focus, pad_bindings(),
                                              pad_binding_pressed(pad, pad_bindings().modifier));
  if (key != SDLK_UNKNOWN) push_synthetic_key(key, pressed);
}

void on_trigger(PadState& pad, const SDL_ControllerAxisEvent& motion) {
  const bool left = motion.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  if (!left && motion.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  // A trigger is an axis, so a value above 16384 counts as pressed. Only a change against the
  // stored state goes on, so each crossing gives one press or one release. Index 0 is left and 1
  // is right.
  const bool pressed = motion.value > kPadTriggerPressed;
  bool& stored = pad.trigger_pressed[left ? 0 : 1];
  if (pressed == stored) return;
  stored = pressed;
  const std::string name = left ? "lefttrigger" : "righttrigger";
  // While a capture is live, a pull ends it with the trigger's name and nothing else is sent. A
  // release in that time is dropped.
  if (pad_capture_live(SDL_GetTicks())) {
    if (pressed) deliver_pad_capture(name);
    return;
  }
  push_button_key(pad, name, pressed);
}

bool ignored_while_capturing(Uint8 button) {
  return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
         button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ||
         button == SDL_CONTROLLER_BUTTON_GUIDE;
}

void on_button(const PadState& pad, const SDL_ControllerButtonEvent& press) {
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(press.button));
  const bool down = press.type == SDL_CONTROLLERBUTTONDOWN;
  if (pad_capture_live(SDL_GetTicks())) {
    // The d-pad still reads as menu navigation to the player, and the guide button belongs to the
    // system: neither is offered for a binding, nor does it move the menu while it waits.
    if (ignored_while_capturing(press.button) || name == nullptr) return;
    if (down) deliver_pad_capture(name);
    return;
  }
  if (name != nullptr) push_button_key(pad, name, down);
}

void on_removed(PadState& pad, SDL_JoystickID which) {
  // Only the removal of the open controller counts. The stored trigger states are cleared so no
  // pull stays latched before another controller is tried.
  if (!close_pad_if(pad, which)) return;
  pad.trigger_pressed[0] = pad.trigger_pressed[1] = false;
  std::printf("gamepad: disconnected\n");
  std::fflush(stdout);
  open_first_controller(pad);
}

}  // namespace

void handle_gamepad_event(PadState& pad, const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: on_trigger(pad, event.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: on_button(pad, event.cbutton); break;
    case SDL_CONTROLLERDEVICEADDED: open_first_controller(pad); break;
    case SDL_CONTROLLERDEVICEREMOVED: on_removed(pad, event.cdevice.which); break;
    default: break;
  }
}

void init_gamepad(PadState& pad, const GameOptions& options) {
  apply_pad_bindings(options);
  // A repeat call only reapplies the bindings. The subsystem and the watch are started once while
  // `watching` is set.
  if (pad.watching) return;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr,
                 "gamepad: controllers were initialised before the button-position hint; a Switch-type pad may "
                 "read by its printed labels\n");
  }
  // Button names follow where a button sits, not what is printed on it: "a" is always the bottom one.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "gamepad: init failed: %s (keyboard only)\n", SDL_GetError());
    return;
  }
  pad.trigger_pressed[0] = pad.trigger_pressed[1] = false;
  SDL_AddEventWatch(gamepad_event_watch, &pad);
  pad.watching = true;
  open_first_controller(pad);
}

void shutdown_gamepad(PadState& pad) {
  if (!pad.watching) return;
  close_pad(pad);
  // SDL removes a watch by both function and userdata, so this must be the same &pad given to
  // SDL_AddEventWatch.
  SDL_DelEventWatch(gamepad_event_watch, &pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pad.watching = false;
  pad.trigger_pressed[0] = pad.trigger_pressed[1] = false;
}

void deliver_pad_capture(const std::string& name) {
  // The name is stored before the key is pushed, so the menu that handles the keycode-0 key-down
  // finds it already waiting.
  store_pad_capture(name);
  push_synthetic_key(SDLK_UNKNOWN, true);
}

}  // namespace vardoke::presentation
