/*
 * Builds SDL keyboard events and pushes them onto SDL's event queue. press_synthetic_key queues a
 * key-down and then a key-up of the same key, so the two arrive in that order.
 */
#include "presentation/input/synthetic_keys.h"

#include <SDL.h>

namespace vardoke::presentation {

void push_synthetic_key(std::int32_t keycode, bool pressed, std::uint16_t modifiers) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = 0;
  event.key.keysym.sym = keycode;
  // The scancode is taken from the keycode, so handlers that read either field see a matching
  // pair.
  event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void press_synthetic_key(std::int32_t keycode, std::uint16_t modifiers) {
  push_synthetic_key(keycode, true, modifiers);
  push_synthetic_key(keycode, false, modifiers);
}

}  // namespace vardoke::presentation
