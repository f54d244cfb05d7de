// The long-run tick rate of smooth motion: whatever the display's refresh, the ticks keep the DOS
// timer's rate, and no single tick outlasts its budget by more than one refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/display/fake_clock.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/tick_pacer.h"

namespace vardoke::presentation {
namespace {

constexpr std::uint64_t kFrequency = 10'000'000;
constexpr double kMs = kFrequency / 1000.0;
constexpr double kTickMs = 1000.0 * 65536.0 / 1193182.0;  // 54.925 ms
constexpr int kTicks = 1000;
constexpr double kGameMs = 1.7;    // the tick's rules and composition
constexpr double kRenderMs = 2.3;  // one sub-frame's drawing before its present

struct RateCase {
  const char* name;
  double refresh_hz;  // 0: no vsync, fixed sub-frames on the timer
};

struct Periods {
  double mean_ms = 0;
  double longest_ms = 0;
};

// A present with vsync returns at the next refresh.
void present(FakeClock& clock, double refresh_ms) {
  if (refresh_ms <= 0) return;
  const double refresh = refresh_ms * kMs;
  const double now = static_cast<double>(clock.peek());
  const double next = (std::floor(now / refresh) + 1.0) * refresh;
  clock.advance_counts(static_cast<std::uint64_t>(std::ceil(next - now)));
}

Periods run_ticks(const RateCase& c) {
  FakeClock clock(kFrequency);
  clock.set_step_per_read(100);  // 10 microseconds: the final spin ends
  TickPacer ticks(clock, [](SDL_Renderer*, SDL_Texture*) {});
  SmoothPacer sub;
  sub.adaptive = c.refresh_hz > 0;
  sub.period_ms = 55;
  sub.tick = &ticks;
  const double refresh_ms = c.refresh_hz > 0 ? 1000.0 / c.refresh_hz : 0;
  std::vector<double> ends;
  ends.reserve(kTicks + 1);
  ends.push_back(static_cast<double>(clock.peek()));
  for (int i = 0; i < kTicks; ++i) {
    clock.advance_ms(kGameMs);
    const bool paced = sub.run(
        [&](double, std::int32_t) {
          clock.advance_ms(kRenderMs);
          present(clock, refresh_ms);
        },
        clock, false);
    ticks.end_tick(nullptr, nullptr, paced, false, true);
    ends.push_back(static_cast<double>(clock.peek()));
  }
  Periods p;
  p.mean_ms = (ends.back() - ends.front()) / kTicks / kMs;
  for (std::size_t i = 1; i < ends.size(); ++i) p.longest_ms = std::max(p.longest_ms, (ends[i] - ends[i - 1]) / kMs);
  return p;
}

TEST(TickRate, HoldsTheDosTimerAtEveryRefreshRate) {
  const RateCase cases[] = {{"50 Hz", 50}, {"60 Hz", 60},   {"75 Hz", 75},     {"120 Hz", 120},
                            {"144 Hz", 144}, {"240 Hz", 240}, {"no vsync", 0}};
  for (const RateCase& c : cases) {
    const Periods p = run_ticks(c);
    EXPECT_NEAR(p.mean_ms, kTickMs, kTickMs * 0.001) << c.name;
    const double refresh_ms = c.refresh_hz > 0 ? 1000.0 / c.refresh_hz : 0;
    // The spin's step is the clock's resolution here.
    EXPECT_LE(p.longest_ms, kTickMs + refresh_ms + 0.05) << c.name;
  }
}

TEST(TickRate, AStallIsDroppedNotReplayedAsABurst) {
  FakeClock clock(kFrequency);
  clock.set_step_per_read(100);
  TickPacer ticks(clock, [](SDL_Renderer*, SDL_Texture*) {});
  SmoothPacer sub;
  sub.adaptive = true;
  sub.tick = &ticks;
  const auto tick = [&](double extra_ms) {
    const double start = static_cast<double>(clock.peek());
    clock.advance_ms(extra_ms);
    const bool paced = sub.run([&](double, std::int32_t) { present(clock, 1000.0 / 60.0); }, clock, false);
    ticks.end_tick(nullptr, nullptr, paced, false, true);
    return (static_cast<double>(clock.peek()) - start) / kMs;
  };
  for (int i = 0; i < 10; ++i) tick(0);
  tick(500);  // a stall of nine ticks
  int short_ticks = 0;
  for (int i = 0; i < 20; ++i) short_ticks += tick(0) < kTickMs / 2 ? 1 : 0;
  EXPECT_LE(short_ticks, 0);
}

}  // namespace
}  // namespace vardoke::presentation
