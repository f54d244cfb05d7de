#pragma once
// How many sub-frames a tick of smooth motion gets and when they are drawn. Fixed mode draws N at
// t = 1/N ... 1 spread over the tick; adaptive mode (vsync paces each present) draws until the tick's
// time is used. With a tick pacer the tick's time ends at its kept deadline, so a present that ran
// past one deadline shortens the next tick and the long-run rate stays the DOS timer's; without one a
// tick has one period from its first sub-frame, less the overrun carried from the tick before.
#include <cstdint>
#include <functional>

#include "core/tick_ms.h"
#include "presentation/display/clock.h"
#include "presentation/display/tick_pacer.h"

namespace vardoke::presentation {

// Adaptive mode never draws more sub-frames than this in one tick.
inline constexpr std::int32_t kMaxAdaptiveSubframes = 64;

struct SmoothPacer {
  bool adaptive = false;       // the renderer presents with vsync
  std::int32_t subframes = 4;  // N
  std::int32_t period_ms = core::kTickMs;
  std::int32_t carry_ms = 0;   // overrun carried into the next tick
  // The sub-frame count was set (VARDOKE_SMOOTH_SUBFRAMES or a live setting of 1..12): adaptive mode
  // stops at N instead of filling the tick.
  bool fixed_count = false;
  // The pacer that ends every tick; its deadline ends the adaptive sub-frames.
  const TickPacer* tick = nullptr;

  // Draws the tick's sub-frames through `render` (t, sub index from 1); true when they used up the
  // tick's time (the caller then skips its own wait).
  bool run(const std::function<void(double t, std::int32_t sub)>& render, Clock& clock, bool unthrottled);

 private:
  bool run_to_deadline(const std::function<void(double t, std::int32_t sub)>& render, Clock& clock, std::int32_t n);
};

}  // namespace vardoke::presentation
