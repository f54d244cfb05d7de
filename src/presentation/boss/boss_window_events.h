#pragma once
// The boss runner's event pump for one frame. Alt+Return toggles desktop fullscreen whatever is open,
// closing the window leaves the game; while the bug-report form is open it gets every other event,
// while the pause is open every other key goes to its menu and dialog. Otherwise the pause key opens
// the pause (during a replay, or without a pause screen, it leaves the fight for the title), the
// bug-report key opens the form, and the quit key opens the pause on "Exit game?" (not during a replay).
#include <SDL.h>

#include "presentation/boss/boss_level.h"
#include "presentation/boss/boss_pause.h"
#include "presentation/menu/report/report_form.h"

namespace vardoke::presentation {

struct PadState;

// While play has the focus (neither form nor pause open) the controller `pad` (may be null) reads
// as play; the focus it found is put back at the end.
void poll_boss_events(SDL_Window* window, PadState* pad, ReportFormService& form, BossPause& pause, bool replaying,
                      BossRunResult& result, bool& running);

// One key press as the pump routes it when the form is closed; public for tests.
void route_boss_key(const SDL_Keysym& key, ReportFormService& form, BossPause& pause, bool replaying,
                    BossRunResult& result, bool& running);

}  // namespace vardoke::presentation
