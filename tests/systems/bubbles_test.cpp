/*
 * Tests the bubble system: spawn_bubble builds one bubble from successive draws of a caller-held
 * seed and advances that seed, spawn_bubble_set fills a field, and update_bubbles raises each
 * bubble and respawns any that end below y -8.
 */
#include "systems/bubbles.h"

#include <gtest/gtest.h>

namespace vardoke::systems {
namespace {

// Worked by hand from the seed: draws 27210, 28610, 10842, 8986, 27819, 478, 14723; the seventh
// state is 964894476, whose bit 16 is set.
TEST(Bubbles, FirstBubbleFromTheLevelSeed) {
  std::uint32_t seed = kBubbleSeedStart;
  const Bubble b = spawn_bubble(seed, true);
  // Each draw counts modulo 1000 as a fraction: 27210 gives 0.210 of the 320-pixel width, and
  // 28610 gives 0.610 of the 200-pixel height.
  EXPECT_FLOAT_EQ(b.base_x, 0.210f * 320.0f);
  EXPECT_FLOAT_EQ(b.y, 0.610f * 200.0f);
  EXPECT_FLOAT_EQ(b.rise_speed, 0.842f * 2.0f + 1.0f);
  EXPECT_FLOAT_EQ(b.phase, 0.986f * 6.2831855f);
  EXPECT_FLOAT_EQ(b.phase_step, 0.819f * 0.1f + 0.05f);
  EXPECT_FLOAT_EQ(b.sway, 0.478f * 1.5f + 0.5f);
  EXPECT_EQ(b.sprite, 18);
  EXPECT_NEAR(b.x, 67.0931f, 1e-3);
  EXPECT_EQ(b.prev_x, b.x);
  EXPECT_EQ(b.prev_y, b.y);
  EXPECT_EQ(seed, 964894476u);
}

TEST(Bubbles, BelowTheFloorStart) {
  std::uint32_t seed = kBubbleSeedStart;
  const Bubble b = spawn_bubble(seed, false);
  // Passing false puts the same 0.610 into a 45-pixel band starting at 175 instead.
  EXPECT_FLOAT_EQ(b.y, 0.610f * 45.0f + 175.0f);
}

TEST(Bubbles, SequenceIsTheSameOnEveryRun) {
  BubbleField a, b;
  spawn_bubble_set(a);
  spawn_bubble_set(b);
  ASSERT_EQ(a.bubbles.size(), 60u);
  EXPECT_EQ(a.spawned, 1);
  for (int t = 0; t < 300; ++t) {
    update_bubbles(a);
    update_bubbles(b);
  }
  EXPECT_EQ(a.seed, b.seed);
  for (std::size_t i = 0; i < a.bubbles.size(); ++i) {
    EXPECT_EQ(a.bubbles[i].x, b.bubbles[i].x);
    EXPECT_EQ(a.bubbles[i].y, b.bubbles[i].y);
    EXPECT_GE(a.bubbles[i].y, -8.0f - 3.0f);
    // Respawned bubbles start no lower than 175 + 45 = 220, which gives this upper bound.
    EXPECT_LE(a.bubbles[i].y, 220.0f);
  }
}

TEST(Bubbles, RecycledOnlyBelowMinusEight) {
  BubbleField field;
  Bubble stays;
  stays.y = -5.9f;
  stays.rise_speed = 2.0f;  // ends at -7.9
  Bubble goes;
  goes.y = -6.5f;
  goes.rise_speed = 2.0f;  // would end at -8.5
  field.bubbles = {stays, goes};
  update_bubbles(field);
  EXPECT_FLOAT_EQ(field.bubbles[0].y, -7.9f);
  EXPECT_FLOAT_EQ(field.bubbles[0].prev_y, -5.9f);
  EXPECT_GE(field.bubbles[1].y, 175.0f);
  // A respawned bubble's previous position equals its new one, and the draws it takes advance the
  // field's seed.
  EXPECT_EQ(field.bubbles[1].prev_y, field.bubbles[1].y);
  EXPECT_EQ(field.bubbles[1].prev_x, field.bubbles[1].x);
  EXPECT_NE(field.seed, kBubbleSeedStart);
}

}  // namespace
}  // namespace vardoke::systems
