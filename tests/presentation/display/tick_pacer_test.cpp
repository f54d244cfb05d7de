/*
 * Drives TickPacer on a 10 MHz FakeClock, and most tests make the clock creep 10 µs at every read
 * so the final spin can end. The cases cover: the period held in fractional counts; sleeping in
 * whole milliseconds and then spinning to the deadline; late ticks catching up or resynchronising;
 * and no waiting when paced or unthrottled. The remaining cases cover the present-repeating path
 * taken with end_tick's fourth argument true and its fifth false, including the switch to timer
 * pacing, with one message, when presents return too fast.
 */
#include "presentation/display/tick_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "presentation/display/fake_clock.h"

namespace vardoke::presentation {
namespace {

constexpr std::uint64_t kFrequency = 10'000'000;
// Clock counts per millisecond, here 10000.
constexpr double kMs = kFrequency / 1000.0;

// The clock must creep on at every reading, or the final spin would never end.
FakeClock spinning_clock() {
  FakeClock clock(kFrequency);
  clock.set_step_per_read(100);  // 10 microseconds
  return clock;
}

// Moves the clock to an absolute count. The target must not lie behind `peek()`, since the
// subtraction is unsigned.
void advance_to(FakeClock& clock, double counts) {
  clock.advance_counts(static_cast<std::uint64_t>(counts) - clock.peek());
}

TEST(TickPacer, PeriodHoldsFractionalCounts) {
  FakeClock clock(kFrequency);
  TickPacer pacer(clock);
  // 549254.0115 counts is 54.925 ms at 10000 counts per ms. The first deadline is one period after
  // construction, and vsync starts out trusted.
  EXPECT_NEAR(pacer.period, 549254.0115, 1e-3);
  EXPECT_EQ(pacer.frequency, kFrequency);
  EXPECT_DOUBLE_EQ(pacer.deadline, static_cast<double>(clock.peek()) + pacer.period);
  EXPECT_TRUE(pacer.vsync_trusted);
}

// With 10 ms already gone, the sleep covers about 54.925 - 1.5 - 10 = 43.4 ms, truncated to 43
// whole ms. The spin then overshoots the deadline by less than 0.1 ms, and the next deadline is
// the old one plus a period, not now plus a period.
TEST(TickPacer, SleepsUntilEarlyThenSpinsToTheDeadline) {
  FakeClock clock = spinning_clock();
  TickPacer pacer(clock);
  const double first = pacer.deadline;
  clock.advance_ms(10);
  const double start = static_cast<double>(clock.peek());
  pacer.end_tick(nullptr, nullptr, false, false, false);
  // Slept to 1.5 ms before the deadline in whole milliseconds, spun the rest.
  EXPECT_EQ(clock.delayed_ms(), static_cast<std::uint64_t>((first - 1.5 * kMs - start) / kMs));
  EXPECT_GE(static_cast<double>(clock.peek()), first);
  EXPECT_LT(static_cast<double>(clock.peek()), first + 0.1 * kMs);
  EXPECT_DOUBLE_EQ(pacer.deadline, first + pacer.period);
}

TEST(TickPacer, LateTicksCatchUpOrResynchronise) {
  struct Case {
    double late_periods;
    bool resync;
  };
  // At 1.2 or 1.9 periods late, the deadline steps one period past the missed one, which is still
  // in the past, so the next tick runs at once. At 2.5 periods late it restarts from now. No case
  // sleeps.
  for (const Case c : {Case{1.2, false}, Case{1.9, false}, Case{2.5, true}}) {
    FakeClock clock = spinning_clock();
    TickPacer pacer(clock);
    const double first = pacer.deadline;
    advance_to(clock, first + c.late_periods * pacer.period);
    const double now = static_cast<double>(clock.peek());
    pacer.end_tick(nullptr, nullptr, false, false, false);
    EXPECT_EQ(clock.delayed_ms(), 0u) << c.late_periods;
    if (c.resync) {
      EXPECT_NEAR(pacer.deadline, now + pacer.period, 1000) << c.late_periods;
    } else {
      // Due one period after the missed deadline, which already lies behind.
      EXPECT_DOUBLE_EQ(pacer.deadline, first + pacer.period) << c.late_periods;
      EXPECT_NEAR(now - pacer.deadline, (c.late_periods - 1) * pacer.period, 1) << c.late_periods;
    }
  }
}

// Neither paced nor unthrottled ticks sleep or present, even with the fourth argument true. When
// unthrottled, sleep_until_deadline also returns without a delay.
TEST(TickPacer, NoWaitWhenAlreadyPacedOrUnthrottled) {
  for (const bool paced : {true, false}) {
    FakeClock clock = spinning_clock();
    int presents = 0;
    TickPacer pacer(clock, [&](SDL_Renderer*, SDL_Texture*) { ++presents; });
    pacer.unthrottled = !paced;
    const double first = pacer.deadline;
    clock.advance_ms(5);
    const double now = static_cast<double>(clock.peek());
    pacer.end_tick(nullptr, nullptr, paced, true, false);
    EXPECT_EQ(clock.delayed_ms(), 0u);
    EXPECT_EQ(presents, 0);
    // Unthrottled restarts from now; paced sub-frames keep the deadline, one period on.
    EXPECT_NEAR(pacer.deadline, paced ? first + pacer.period : now + pacer.period, 1000);
    if (!paced) {
      pacer.sleep_until_deadline();
      EXPECT_EQ(clock.delayed_ms(), 0u);
    }
  }
}

// Each present takes 1/70 s, about 14.29 ms, so 54.925 / 14.29 gives about 3.845 presents per
// tick, with no timer sleep.
TEST(TickPacer, VgaScanFollowsA70HzDisplay) {
  FakeClock clock = spinning_clock();
  TickPacer pacer(clock, [&](SDL_Renderer*, SDL_Texture*) { clock.advance_ms(1000.0 / 70.0); });
  constexpr int kTicks = 200;
  for (int i = 0; i < kTicks; ++i) pacer.end_tick(nullptr, nullptr, false, true, false);
  EXPECT_TRUE(pacer.vsync_trusted);
  EXPECT_EQ(pacer.ticks, static_cast<std::uint32_t>(kTicks));
  const double per_tick = static_cast<double>(pacer.re_presents) / kTicks;
  EXPECT_NEAR(per_tick, 3.845, 0.05);
  EXPECT_EQ(clock.delayed_ms(), 0u);
}

// Presents of 0.2 ms are too fast. After three of them in the first tick vsync is judged refused,
// and the message is printed only once across both ticks. Only that first tick is counted in
// `ticks`, and both ticks then wait on the timer.
TEST(TickPacer, RefusedVsyncFallsBackToTimerPacingWithOneMessage) {
  FakeClock clock = spinning_clock();
  TickPacer pacer(clock, [&](SDL_Renderer*, SDL_Texture*) { clock.advance_ms(0.2); });
  testing::internal::CaptureStderr();
  pacer.end_tick(nullptr, nullptr, false, true, false);
  pacer.end_tick(nullptr, nullptr, false, true, false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "pacing: vsync appears refused \u2014 vga-scan off, timer pacing\n");
  EXPECT_FALSE(pacer.vsync_trusted);
  EXPECT_EQ(pacer.re_presents, 3u);
  EXPECT_EQ(pacer.ticks, 1u);
  EXPECT_GT(clock.delayed_ms(), 90u);  // both ticks then waited on the timer
}

// Both argument pairs skip presenting and tick counting and wait on the timer alone.
TEST(TickPacer, HdOrNoVgaScanUsesOnlyTheTimer) {
  for (const bool hd : {true, false}) {
    FakeClock clock = spinning_clock();
    int presents = 0;
    TickPacer pacer(clock, [&](SDL_Renderer*, SDL_Texture*) { ++presents; });
    pacer.end_tick(nullptr, nullptr, false, hd, hd);  // vga-scan only together with HD
    EXPECT_EQ(presents, 0);
    EXPECT_EQ(pacer.ticks, 0u);
    EXPECT_GT(clock.delayed_ms(), 50u);
  }
}

// Every third present takes 16 ms, so fast presents never come three in a row and vsync stays
// trusted; in the refused case above, three fast presents came before the switch.
TEST(TickPacer, SlowPresentsResetTheFastCount) {
  FakeClock clock = spinning_clock();
  int n = 0;
  // Two fast, one slow, repeated: never three fast in a row.
  TickPacer pacer(clock, [&](SDL_Renderer*, SDL_Texture*) { clock.advance_ms(++n % 3 == 0 ? 16.0 : 0.5); });
  for (int i = 0; i < 10; ++i) pacer.end_tick(nullptr, nullptr, false, true, false);
  EXPECT_TRUE(pacer.vsync_trusted);
}

}  // namespace
}  // namespace vardoke::presentation
