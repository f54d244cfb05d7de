// How a runner's smooth motion is set up: the sub-frame count for the display's refresh rate or the
// one fixed, and the pacer made from it.
#include <gtest/gtest.h>

#include <optional>

#include "presentation/display/smooth_setup.h"
#include "presentation/display/fake_clock.h"

namespace vardoke::presentation {
namespace {

TEST(SmoothSubframes, RefreshRateAndForcedCounts) {
  struct Case {
    std::int32_t refresh;
    std::optional<std::int32_t> forced;
    std::int32_t live;
    std::int32_t expected;
  };
  const Case cases[] = {{60, std::nullopt, 0, 4}, {75, std::nullopt, 0, 4}, {90, std::nullopt, 0, 5},
                        {144, std::nullopt, 0, 5}, {60, 8, 0, 8},           {60, 0, 0, 4},
                        {90, 13, 0, 5},           {60, 13, 2, 4},           {60, std::nullopt, 2, 2},
                        {60, std::nullopt, 13, 4}, {60, 12, 3, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, subframes_for_refresh(c.refresh, c.forced, c.live))
        << c.refresh << " " << c.forced.value_or(-1) << " " << c.live;
  }
}

// A fixed count (the switch or the live setting) caps the adaptive sub-frames; the display's does not.
// Without a renderer vsync stays off.
TEST(SmoothSetup, TheCountIsFixedOnlyWhenSetAndTheTickPacerEndsTheSubframes) {
  struct Case {
    std::optional<std::int32_t> forced;
    std::int32_t live;
    std::int32_t subframes;
    bool fixed;
  };
  const Case cases[] = {{std::nullopt, 0, 4, false}, {6, 0, 6, true}, {0, 0, 4, true}, {std::nullopt, 3, 3, true},
                        {std::nullopt, 13, 4, false}};
  FakeClock clock;
  const TickPacer ticks(clock, [](SDL_Renderer*, SDL_Texture*) {});
  for (const Case& c : cases) {
    SmoothSetup setup;
    setup.smooth_motion = true;
    setup.forced = c.forced;
    setup.live_subframes = c.live;
    setup.period_ms = 54;
    setup.tick = &ticks;
    const SmoothPacer pacer = make_smooth_pacer(nullptr, nullptr, setup);
    EXPECT_FALSE(pacer.adaptive);
    EXPECT_EQ(c.subframes, pacer.subframes) << c.forced.value_or(-1) << " " << c.live;
    EXPECT_EQ(c.fixed, pacer.fixed_count) << c.forced.value_or(-1) << " " << c.live;
    EXPECT_EQ(54, pacer.period_ms);
    EXPECT_EQ(0, pacer.carry_ms);
    EXPECT_EQ(&ticks, pacer.tick);
  }
}

}  // namespace
}  // namespace vardoke::presentation
