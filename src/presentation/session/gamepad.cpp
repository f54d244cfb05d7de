#include "presentation/session/gamepad.h"

#include <SDL.h>

#include "presentation/session/synthetic_keys.h"

namespace vardoke::presentation {

void deliver_pad_capture(const std::string&) {
  // The capture state the menus read lands with the controls menu; until then only the wake-up key.
  push_synthetic_key(SDLK_UNKNOWN, true);
}

}  // namespace vardoke::presentation
