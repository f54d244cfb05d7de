#pragma once
// The session's controller: the one it has open, who reads its buttons, and what the event watch
// remembers between events. The session owns one for its whole run and hands it to the screens and
// runners below it; the event watch reaches it through SDL's userdata pointer.
#include <SDL.h>

namespace vardoke::presentation {

struct PadState {
  SDL_GameController* open = nullptr;  // the open controller, or null
  // Whether controller buttons are read as gameplay (true) or as menu keys. Menus first: a level or
  // an arena claims the controller for play while it has the focus and puts back what it found.
  bool gameplay_focus = false;
  bool watching = false;       // subsystem, hint and event watch are set up
  bool trigger_pressed[2]{};   // left, right: whether each last counted as a press
};

}  // namespace vardoke::presentation
