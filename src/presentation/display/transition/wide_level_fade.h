#pragma once
// The end of a completed platform level in widescreen: the level's wide view, margins included,
// darkened to black in 19 steps.
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

class WidescreenPresenter;

// The player is drawn at (x, y). Each step is shown through the presenter and handed to `dump` (the
// level-fade dumps; may be empty); the window's events are pumped and, unless `unthrottled` (a scripted
// run), step_ms waited. A closed window clears `running` and ends the fade after that step.
void play_wide_level_fade(Loaded& level, WidescreenPresenter& presenter, SDL_Window* window, std::int32_t x,
                          std::int32_t y, std::uint32_t step_ms, bool unthrottled, bool& running,
                          const std::function<void(const FrameBuffer&)>& dump);

}  // namespace vardoke::presentation
