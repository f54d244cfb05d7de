#include <gtest/gtest.h>

#include "presentation/platform/tick_input.h"

namespace vardoke::presentation {
namespace {

TEST(Autofire, Periods) {
  EXPECT_EQ(0, autofire_period("fast"));
  EXPECT_EQ(2, autofire_period("medium"));
  EXPECT_EQ(4, autofire_period("slow"));
  EXPECT_EQ(-1, autofire_period("off"));
  EXPECT_EQ(-1, autofire_period("Fast"));
}

// The attack held down for good: each setting lets a new swing start a number of samples after the
// rules let go of the last one. The world here swings for 3 ticks and holds the button for 1 more.
std::string swings(const std::string& setting) {
  systems::SystemsState world;
  AutofireState state;
  std::string out;
  std::int32_t swing = 0;
  for (int tick = 0; tick < 16; ++tick) {
    const bool attack = apply_autofire(setting, state, world, true);
    out += attack ? 'A' : '.';
    // The rules: a swing starts on an attack while neither flag is set; a false sample clears the hold.
    if (attack && world.club_flag == 0 && world.attack_held == 0) {
      swing = 3;
      world.attack_held = 1;
    } else if (!attack) {
      world.attack_held = 0;
    }
    world.club_flag = swing > 0 ? 1 : 0;
    if (swing > 0) --swing;
  }
  return out;
}

TEST(Autofire, HeldAttackSwingsAgain) {
  EXPECT_EQ("A...A...A...A...", swings("fast"));
  EXPECT_EQ("..A.....A.....A.", swings("medium"));
  EXPECT_EQ("....A.......A...", swings("slow"));
  EXPECT_EQ("AAAAAAAAAAAAAAAA", swings("off"));
}

TEST(Autofire, OffKeepsTheCountAndRecordsThePeriod) {
  systems::SystemsState world;
  AutofireState state{.period = 0, .held_ticks = 3};
  EXPECT_TRUE(apply_autofire("off", state, world, true));
  EXPECT_EQ(-1, state.period);
  EXPECT_EQ(3, state.held_ticks);
  EXPECT_FALSE(apply_autofire("fast", state, world, false));
  EXPECT_EQ(0, state.held_ticks);
}

TEST(SampleTickInput, AReplayReplacesTheKeyboardUntilItRunsOut) {
  ReplayInputs replay;
  ASSERT_TRUE(load_replay_text(replay, "{\"time_ms\":5500,\"key\":\"left\",\"action\":\"press\"}\n"));
  systems::SystemsState world;
  AutofireState state{.period = 7, .held_ticks = 5};
  bool running = true;
  EXPECT_FALSE(sample_tick_input(replay, 98, "fast", state, world, running, nullptr).left);
  EXPECT_TRUE(sample_tick_input(replay, 99, "fast", state, world, running, nullptr).left);
  EXPECT_TRUE(sample_tick_input(replay, 118, "fast", state, world, running, nullptr).left);
  EXPECT_TRUE(running);
  EXPECT_TRUE(sample_tick_input(replay, 119, "fast", state, world, running, nullptr).left);
  EXPECT_FALSE(running);
  EXPECT_EQ(7, state.period);  // the replay leaves autofire alone
  EXPECT_EQ(5, state.held_ticks);
}

TEST(SampleTickInput, WithoutAReplayNothingHeldIsNoInput) {
  const ReplayInputs none;
  systems::SystemsState world;
  AutofireState state;
  bool running = true;
  const systems::TickInput in = sample_tick_input(none, 0, "off", state, world, running, nullptr);
  EXPECT_FALSE(in.left || in.right || in.up || in.down || in.attack || in.jump);
  EXPECT_TRUE(running);
}

}  // namespace
}  // namespace vardoke::presentation
