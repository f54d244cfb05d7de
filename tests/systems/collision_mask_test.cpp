/*
 * Tests the collision mask, one bit per pixel over 320 by 200 with 40 bytes a row: stamped runs
 * are clipped to the screen without wrapping, and build_cave_floor rebuilds the mask from the cave
 * width table.
 */
#include "systems/collision_mask.h"

#include <gtest/gtest.h>

#include "prepare/exe_install.h"

namespace vardoke::systems {
namespace {

int solid_count(const SystemsState& s) {
  int n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) n += mask_solid(s, x, y);
  return n;
}

TEST(CollisionMask, StampSkipsPixelsOffTheScreen) {
  SystemsState s;
  // Runs are (dx, dy, length): the first loses four pixels left of 0, the second loses six past
  // 319, the third lies on row -10 and the last is empty, so 8 pixels remain.
  const std::vector<formats::DurTriple> runs{{-4, 0, 8}, {316, 1, 10}, {0, -20, 5}, {0, 2, 0}};
  stamp_collision_runs(s.collision_mask, runs, 0, 10);
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(mask_solid(s, x, 10)) << x;
  EXPECT_FALSE(mask_solid(s, 4, 10));
  for (int x = 316; x < 320; ++x) EXPECT_TRUE(mask_solid(s, x, 11)) << x;
  EXPECT_EQ(solid_count(s), 8);
  EXPECT_EQ(s.collision_mask[10 * 40], 0xF0);  // bit 7 is the leftmost pixel
}

TEST(CollisionMask, ExtremeOffsetsDoNotWrap) {
  SystemsState s;
  const std::vector<formats::DurTriple> runs{{32767, 32767, 65535}, {-32768, 0, 65535}};
  stamp_collision_runs(s.collision_mask, runs, 2147483000, -5);
  stamp_collision_runs(s.collision_mask, runs, -2147483000, 5);
  EXPECT_EQ(solid_count(s), 0);
  // A run of 65535 starting at -32768 still covers all of row 5, which is 320 pixels.
  stamp_collision_runs(s.collision_mask, std::vector<formats::DurTriple>{{-32768, 0, 65535}}, 0, 5);
  EXPECT_EQ(solid_count(s), 320);
}

TEST(CollisionMask, CaveFloorFollowsTheCaveWidth) {
  const auto saved = prepare::cave_widths;
  prepare::cave_widths[4] = 200;
  prepare::cave_widths[5] = 300;
  SystemsState s;
  s.collision_mask.fill(0xFF);
  s.cave_index = 4;
  build_cave_floor(s);
  // The mask was prefilled solid, so it has been cleared and refilled: 224 solid pixels, width 200
  // plus 24, ending at x 223.
  EXPECT_EQ(solid_count(s), 224);
  EXPECT_TRUE(mask_solid(s, 223, 168));
  EXPECT_FALSE(mask_solid(s, 224, 168));
  s.cave_index = 5;
  build_cave_floor(s);
  // Width 300 plus 24 is clipped to the 320-pixel screen.
  EXPECT_EQ(solid_count(s), 320);
  for (int index : {-1, 53, 1000}) {
    s.collision_mask.fill(0xFF);
    s.cave_index = index;
    build_cave_floor(s);
    EXPECT_EQ(solid_count(s), 0);
  }
  prepare::cave_widths = saved;
}

}  // namespace
}  // namespace vardoke::systems
