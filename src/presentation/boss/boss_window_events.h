#pragma once
// The boss runner's event pump for one frame: Alt+Return toggles desktop fullscreen, closing the window
// leaves the game, and the pause key leaves the fight for the title. This build has no boss pause
// menu and no bug-report form: the pause key ends the fight as it does during a replay, and the
// quit and bug-report keys do nothing.
#include <SDL.h>

#include "presentation/boss/boss_level.h"

namespace vardoke::presentation {

void poll_boss_events(SDL_Window* window, bool replaying, BossRunResult& result, bool& running);

}  // namespace vardoke::presentation
