/*
 * Ends a controller binding capture with the button's name and the current tick, then pushes a
 * synthetic key-down so the waiting menu wakes.
 */
#include "presentation/session/gamepad.h"

#include <SDL.h>

#include "presentation/input/pad_bindings.h"
#include "presentation/session/synthetic_keys.h"

namespace vardoke::presentation {

void deliver_pad_capture(const std::string& name) {
  (void)offer_pad_capture(name, SDL_GetTicks());
  push_synthetic_key(SDLK_UNKNOWN, true);
}

}  // namespace vardoke::presentation
