#include "presentation/display/tick_pacer.h"

#include <cstdio>
#include <utility>

#include "presentation/display/window.h"

namespace vardoke::presentation {

namespace {

// The PIT input clock and the divisor the DOS timer runs at.
constexpr double kPitHz = 1193182.0;
constexpr double kPitDivisor = 65536.0;
// The sleep ends this early; the rest is a spin on the counter, accurate to its resolution.
constexpr double kSpinSeconds = 0.0015;
// A present quicker than this did not wait for the display; three in a row mean vsync is refused.
constexpr double kFastPresentMs = 1.5;
constexpr int kFastPresentsForRefused = 3;
// More than this many periods late, the backlog is dropped.
constexpr double kResyncPeriods = 2.0;

void present_again(SDL_Renderer* renderer, SDL_Texture* texture) {
  render_screen_texture(renderer, texture, nullptr);
  SDL_RenderPresent(renderer);
}

}  // namespace

double tick_period_counts(std::uint64_t frequency) {
  return static_cast<double>(frequency) * kPitDivisor / kPitHz;
}

TickPacer::TickPacer(Clock& clock, RePresent re_present)
    : frequency(clock.frequency()), clock_(&clock), re_present_(re_present ? std::move(re_present) : present_again) {
  period = tick_period_counts(frequency);
  deadline = now() + period;
}

void TickPacer::end_tick(SDL_Renderer* renderer, SDL_Texture* main_texture, bool already_paced, bool vga_scan,
                         bool hd) {
  if (unthrottled) {
    deadline = now() + period;
    return;
  }
  if (already_paced) {
    // The sub-frames ran to the deadline: the next one follows a period later, so the time a present
    // overran it is paid back by a shorter tick.
    next_deadline(now());
    return;
  }
  if (!vga_scan || hd || !vsync_trusted) {
    sleep_until_deadline();
    return;
  }
  int fast_presents = 0;
  while (now() < deadline) {
    const double t0 = now();
    re_present_(renderer, main_texture);
    ++re_presents;
    const double ms = (now() - t0) * 1000.0 / static_cast<double>(clock_->frequency());
    if (ms >= kFastPresentMs) {
      fast_presents = 0;
      continue;
    }
    if (++fast_presents == kFastPresentsForRefused) {
      vsync_trusted = false;
      std::fprintf(stderr, "pacing: vsync appears refused \u2014 vga-scan off, timer pacing\n");
      break;
    }
  }
  ++ticks;
  const double t = now();
  if (t < deadline) {
    sleep_until_deadline();
  } else {
    next_deadline(t);
  }
}

void TickPacer::next_deadline(double t) {
  // A stall longer than the bound is dropped rather than replayed as a burst of short ticks.
  if (t > deadline + kResyncPeriods * period) {
    deadline = t + period;
  } else {
    deadline += period;
  }
}

void TickPacer::sleep_until_deadline() {
  const double t = now();
  if (unthrottled || t > deadline + kResyncPeriods * period) {
    deadline = t + period;
    return;
  }
  const double target = deadline - kSpinSeconds * static_cast<double>(frequency);
  if (target > t) {
    const double ms = (target - t) * 1000.0 / static_cast<double>(frequency);
    if (ms >= 1.0) clock_->delay(static_cast<std::uint32_t>(ms));
  }
  while (now() < deadline) {
  }
  deadline += period;
}

}  // namespace vardoke::presentation
