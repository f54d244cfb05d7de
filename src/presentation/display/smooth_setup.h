#pragma once
// How a runner sets up smooth motion on its window: the sub-frame count the display's refresh rate
// asks for (or the count the player fixed), and the pacer with vsync on when it can be, ended by the
// runner's tick pacer. The platform levels and the boss arenas set theirs up here alike.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "core/tick_ms.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/tick_pacer.h"

namespace vardoke::presentation {

// Sub-frames per tick of smooth motion for a display refresh rate: refresh/18 rounded, clamped to
// 4..5; a forced count of 1 to 12 (the switch, else the live setting) wins.
std::int32_t subframes_for_refresh(std::int32_t refresh_hz, std::optional<std::int32_t> forced, std::int32_t live);
// The same for the display the window is on (60 Hz when it cannot be read).
std::int32_t smooth_subframe_count(SDL_Window* window, std::optional<std::int32_t> forced, std::int32_t live);

// What decides a runner's smooth motion besides its window.
struct SmoothSetup {
  bool smooth_motion = false;
  bool vsync_off = false;                 // the live "smooth_vsync off" setting
  std::optional<std::int32_t> forced;     // VARDOKE_SMOOTH_SUBFRAMES, when set
  std::int32_t live_subframes = 0;        // the live sub-frame setting, 0 for auto
  std::int32_t period_ms = core::kTickMs;
  const TickPacer* tick = nullptr;        // ends every tick; its deadline ends the sub-frames
  bool unthrottled = false;               // a scripted run: no vsync, nothing waits
};

// The pacer: adaptive when vsync could be turned on for smooth motion (this turns it on), the count of
// the display or the one fixed, which then also caps the adaptive sub-frames.
SmoothPacer make_smooth_pacer(SDL_Renderer* renderer, SDL_Window* window, const SmoothSetup& setup);

}  // namespace vardoke::presentation
