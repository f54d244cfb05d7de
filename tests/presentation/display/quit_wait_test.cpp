#include "presentation/display/quit_wait.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdint>

#include "presentation/display/fake_clock.h"
#include "presentation/display/quit_latch.h"

namespace vardoke::presentation {
namespace {

// A fake clock that remembers the longest single delay asked of it.
class SlicedClock : public FakeClock {
 public:
  void delay(std::uint32_t ms) override {
    longest = std::max(longest, ms);
    FakeClock::delay(ms);
  }
  std::uint32_t longest = 0;
};

// Without a stop the wait lasts exactly its time, in slices no longer than a tick, asking before each:
// the music fade's 111 ms steps and the level-2 victory's 388 ms frames take as long as before.
TEST(QuitWait, AWaitNobodyStopsLastsItsTimeInSlicesOfATick) {
  struct Case {
    std::uint32_t ms;
    std::uint32_t asks;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{40, 1}, Case{55, 1}, Case{56, 2}, Case{111, 3}, Case{388, 8},
                       Case{1776, 33}}) {
    SlicedClock clock;
    std::uint32_t asks = 0;
    EXPECT_TRUE(wait_unless_stopped(clock, c.ms, [&asks] {
      ++asks;
      return false;
    })) << c.ms;
    EXPECT_EQ(clock.delayed_ms(), c.ms) << c.ms;
    EXPECT_LE(clock.longest, kWaitSliceMs) << c.ms;
    EXPECT_EQ(asks, c.asks) << c.ms;
  }
}

// A stop that comes during the wait ends it before another tick has passed, wherever it falls.
TEST(QuitWait, AStopEndsTheWaitWithinATick) {
  for (const std::uint32_t stop_at : {0u, 1u, 54u, 55u, 110u, 111u, 200u, 332u}) {
    SlicedClock clock;
    const std::uint32_t started = clock.milliseconds();
    const auto stop = [&] { return clock.milliseconds() - started >= stop_at; };
    EXPECT_FALSE(wait_unless_stopped(clock, 388, stop)) << stop_at;
    EXPECT_GE(clock.delayed_ms(), stop_at) << stop_at;
    EXPECT_LT(clock.delayed_ms(), stop_at + kWaitSliceMs) << stop_at;
  }
}

// The clock's millisecond count may wrap during a wait; the wait still lasts its time.
TEST(QuitWait, AWrappingTickCountStillMeasuresTheWait) {
  SlicedClock clock;
  clock.advance_ms(4294967296.0 - 100.0 - clock.milliseconds());  // 100 ms before the count wraps
  EXPECT_TRUE(wait_unless_stopped(clock, 388, [] { return false; }));
  EXPECT_EQ(clock.delayed_ms(), 388u);
}

// A SIGTERM (which SDL turns into a close) ends a wait at once, before any slice is slept: the
// program's own stop rule, not a clock, decides.
TEST(QuitWait, ASignalEndsTheProgramsWaitAtOnce) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  {
    const QuitLatch latch;
    EXPECT_FALSE(quit_arrived());
    std::raise(SIGTERM);
    SlicedClock clock;
    set_process_clock(&clock);
    EXPECT_FALSE(wait_unless_quit(60'000));
    set_process_clock(nullptr);
    EXPECT_EQ(clock.delayed_ms(), 0u);
    EXPECT_TRUE(quit_latched());
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vardoke::presentation
