#pragma once
// Vsync for smooth motion: with it each present waits for the display, which paces the sub-frames.
#include <SDL.h>

namespace vardoke::presentation {

// Whether vsync is on for smooth motion. Never without smooth motion or a renderer, in an unthrottled
// run or with the no-vsync switch; "smooth_vsync off" is honoured except under kmsdrm, which rejects
// the asynchronous flips it would mean (one message per process). `smooth_vsync_off` is the live
// setting, which the caller reads; `unthrottled` the caller's run.
bool enable_smooth_vsync(SDL_Renderer* renderer, bool smooth_motion, bool smooth_vsync_off, bool unthrottled);

}  // namespace vardoke::presentation
