/*
 * Draws one tick's sub-frames in one of three ways. Fixed mode, or any unthrottled run, spreads N
 * renders over the period with delays between them. Adaptive mode with a tick pacer renders until
 * the pacer's counter deadline. Otherwise adaptive mode renders until the period, less the carried
 * overrun, is spent, and stores the new overrun for the next tick.
 */
#include "presentation/display/smooth_pacer.h"

#include <algorithm>

namespace vardoke::presentation {

bool SmoothPacer::run(const std::function<void(double t, std::int32_t sub)>& render, Clock& clock, bool unthrottled) {
  const std::int32_t n = std::max(1, subframes);
  if (!adaptive || unthrottled) {
    // Each sub-frame gets an equal share: a 60 ms period over 4 sub-frames gives 15 ms each, and
    // no delay follows the last one.
    const std::uint32_t share = static_cast<std::uint32_t>(std::max(0, period_ms) / n);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::uint32_t t0 = clock.milliseconds();
      render(std::min(1.0, static_cast<double>(i) / n), i);
      const std::uint32_t took = clock.milliseconds() - t0;
      if (i < n && !unthrottled && took < share) clock.delay(share - took);
    }
    return false;
  }
  if (tick != nullptr) return run_to_deadline(render, clock, n);
  const std::uint32_t start = clock.milliseconds();
  // A carry of 10 ms against a 60 ms period leaves a 50 ms budget; a carry at or above the period
  // is ignored.
  const std::int32_t budget = carry_ms < period_ms ? period_ms - carry_ms : period_ms;
  std::int32_t i = 0;
  std::int64_t elapsed = 0;
  bool used_up = false;
  for (;;) {
    ++i;
    // t follows real elapsed time, so the first sub-frame draws at t = 0.
    const double t = elapsed < period_ms ? static_cast<double>(elapsed) / period_ms : 1.0;
    render(t, i);
    elapsed = static_cast<std::int64_t>(clock.milliseconds() - start);
    if (elapsed >= budget) {
      used_up = true;
      break;
    }
    if (!(i < kMaxAdaptiveSubframes && (i < n || !fixed_count))) break;
  }
  // Only time past the full period carries, capped at one period: 70 ms elapsed against 60 carries
  // 10.
  carry_ms = elapsed > period_ms ? static_cast<std::int32_t>(std::min<std::int64_t>(period_ms, elapsed - period_ms)) : 0;
  return used_up;
}

bool SmoothPacer::run_to_deadline(const std::function<void(double t, std::int32_t sub)>& render, Clock& clock,
                                  std::int32_t n) {
  carry_ms = 0;
  const double start = static_cast<double>(clock.counter());
  // A non-positive period falls back to one count, so t never divides by zero.
  const double period = tick->period > 0 ? tick->period : 1.0;
  double now = start;
  for (std::int32_t i = 1;; ++i) {
    render(std::min(1.0, (now - start) / period), i);
    now = static_cast<double>(clock.counter());
    if (now >= tick->deadline) return true;
    if (!(i < kMaxAdaptiveSubframes && (i < n || !fixed_count))) return false;
  }
}

}  // namespace vardoke::presentation
