#pragma once
// The boss runner's event pump for one frame. Alt+Return toggles desktop fullscreen whatever is open,
// closing the window leaves the game; while the pause is open every other key goes to its menu and
// dialog. Otherwise the pause key opens the pause (during a replay, or without a pause screen, it
// leaves the fight for the title) and the quit key opens it on "Exit game?" (not during a replay).
#include <SDL.h>

#include "presentation/boss/boss_level.h"
#include "presentation/boss/boss_pause.h"

namespace vardoke::presentation {

void poll_boss_events(SDL_Window* window, BossPause& pause, bool replaying, BossRunResult& result, bool& running);

// One key press as the pump routes it after the window's own keys; public for tests.
void route_boss_key(const SDL_Keysym& key, BossPause& pause, bool replaying, BossRunResult& result, bool& running);

}  // namespace vardoke::presentation
