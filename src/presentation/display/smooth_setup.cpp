/*
 * Picks the smooth-motion sub-frame count from the display's refresh rate or a forced count, and
 * builds the pacer. Vsync is turned on first, and the pacer is adaptive only if that succeeded.
 * Its sub-frame count comes from the window's display.
 */
#include "presentation/display/smooth_setup.h"

#include <algorithm>
#include <cmath>

#include "presentation/display/smooth_vsync.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kDefaultRefreshHz = 60;
constexpr double kRefreshPerSubframe = 18.0;
constexpr std::int32_t kFewestSubframes = 4;
constexpr std::int32_t kMostSubframes = 5;
constexpr std::int32_t kForcedMax = 12;

bool forced_count_ok(std::int32_t n) { return n >= 1 && n <= kForcedMax; }

}  // namespace

std::int32_t subframes_for_refresh(std::int32_t refresh_hz, std::optional<std::int32_t> forced, std::int32_t live) {
  // 60 Hz gives 60/18 = 3.33, rounded to 3 and clamped up to 4; 144 Hz gives 8, clamped down to 5.
  const auto n = static_cast<std::int32_t>(
      std::clamp<long>(std::lround(refresh_hz / kRefreshPerSubframe), kFewestSubframes, kMostSubframes));
  // A forced count out of range falls back to the refresh count, not to the live setting.
  if (forced) return forced_count_ok(*forced) ? *forced : n;
  return forced_count_ok(live) ? live : n;
}

std::int32_t smooth_subframe_count(SDL_Window* window, std::optional<std::int32_t> forced, std::int32_t live) {
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  std::int32_t refresh = kDefaultRefreshHz;
  SDL_DisplayMode mode{};
  // The display's rate is used only when its index and mode can be read and the mode reports at
  // least 1 Hz; otherwise 60 Hz.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 1) refresh = mode.refresh_rate;
  return subframes_for_refresh(refresh, forced, live);
}

SmoothPacer make_smooth_pacer(SDL_Renderer* renderer, SDL_Window* window, const SmoothSetup& setup) {
  SmoothPacer pacer;
  pacer.adaptive = enable_smooth_vsync(renderer, setup.smooth_motion, setup.vsync_off, setup.unthrottled);
  pacer.subframes = smooth_subframe_count(window, setup.forced, setup.live_subframes);
  pacer.period_ms = setup.period_ms;
  pacer.carry_ms = 0;
  pacer.tick = setup.tick;
  // A forced value counts as fixed even when out of range, so adaptive mode then stops at N.
  pacer.fixed_count = setup.forced.has_value() || forced_count_ok(setup.live_subframes);
  return pacer;
}

}  // namespace vardoke::presentation
