/*
 * Tests interpolation between a tick's previous and current positions for drawing sub-frames:
 * smooth_pos for one point, SmoothSnapshot with apply_smooth_state and restore for the systems
 * state, and interpolate_bubbles with restore_bubbles for bubbles. In these cases a move of 17 or
 * more on either axis, or a teleport flag, snaps to the new position, while 16 still interpolates.
 * The snapshot taken before applying is what restore writes back afterwards.
 */
#include <gtest/gtest.h>

#include "presentation/render/smooth_motion.h"

namespace vardoke::presentation {
namespace {

TEST(SmoothPos, QuartersOfAStep) {
  const double ts[] = {0.25, 0.5, 0.75, 1.0};
  const std::int32_t xs[] = {11, 13, 14, 15};  // 10 -> 15: 1.25 -> 1, 2.5 -> 3 (halves away from zero), 3.75 -> 4
  for (int i = 0; i < 4; ++i) {
    // From (10, 20) to (15, 12) at fraction t.
    const SmoothPos p = smooth_pos(10, 20, 15, 12, ts[i], false);
    EXPECT_EQ(xs[i], p.x) << ts[i];
    // fx and fy keep the unrounded position.
    EXPECT_FLOAT_EQ(static_cast<float>(10 + 5 * ts[i]), p.fx);
    EXPECT_FLOAT_EQ(static_cast<float>(20 - 8 * ts[i]), p.fy);
  }
  EXPECT_EQ(18, smooth_pos(10, 20, 15, 12, 0.25, false).y);  // -2 exactly
  EXPECT_EQ(16, smooth_pos(10, 20, 15, 12, 0.5, false).y);   // -4
  EXPECT_EQ(9, smooth_pos(10, 0, 9, 0, 0.5, false).x);       // -0.5 goes to -1
}

TEST(SmoothPos, JumpsAndTeleportsSnap) {
  // A jump of 17 snaps the float position as well as the integer one.
  const SmoothPos jump = smooth_pos(0, 0, 17, 0, 0.25, false);
  EXPECT_EQ(17, jump.x);
  EXPECT_FLOAT_EQ(17.0f, jump.fx);
  EXPECT_EQ(0, jump.y);
  EXPECT_EQ(4, smooth_pos(0, 0, 16, 0, 0.25, false).x);  // 16 is still a step
  const SmoothPos vertical_jump = smooth_pos(0, 0, 4, -17, 0.5, false);
  EXPECT_EQ(4, vertical_jump.x);                          // either axis snaps both
  const SmoothPos teleport = smooth_pos(0, 0, 4, 4, 0.5, true);
  EXPECT_EQ(4, teleport.x);
  EXPECT_EQ(4, teleport.y);
}

TEST(SmoothState, InterpolatesAndRestores) {
  systems::SystemsState s;
  s.prev_x = 100;
  s.prev_y = 50;
  s.player_x = 108;
  s.player_y = 50;
  s.sprite_dx = 4;
  s.club_flag = 2;
  core::Entity e;
  e.prev.x = 0;
  e.x = 17;  // a jump: snaps
  e.prev.y = 10;
  e.y = 10;
  e.prev.param_d = 40;
  e.param_d = 44;
  s.entities.push_back(e);
  s.popups[0].timer = 3;
  // A popup with a running timer moves from 100 towards 96, reaching 98 at half.
  s.prev_points.popups[0].second = 100;
  s.popups[0].y = 96;
  s.prev_points.popups[1].second = 100;  // timer 0: untouched
  s.popups[1].y = 96;
  s.carrier_x = 8;
  s.prev_points.carrier_x = 0;
  s.carrier_y = -100;
  s.prev_points.carrier_y = -100;

  // The snapshot captures the true values before apply_smooth_state overwrites them.
  SmoothSnapshot snap(s);
  float px = 0;
  float py = 0;
  apply_smooth_state(s, snap, 0.5, false, px, py);
  // 100 to 108 at 0.5 gives 104.
  EXPECT_EQ(104, s.player_x);
  EXPECT_FLOAT_EQ(104.0f, px);
  EXPECT_FLOAT_EQ(50.0f, py);
  EXPECT_EQ(17, s.entities[0].x);
  EXPECT_FLOAT_EQ(17.0f, s.entities[0].smooth_x);
  // param_d 40 to 44 gives 42, which is also stored in smooth_platform_y.
  EXPECT_EQ(42, s.entities[0].param_d);
  EXPECT_FLOAT_EQ(42.0f, s.entities[0].smooth_platform_y);
  EXPECT_EQ(98, s.popups[0].y);
  EXPECT_EQ(96, s.popups[1].y);
  // carrier_x 0 to 8 gives 4; carrier_y does not move.
  EXPECT_EQ(4, s.carrier_x);
  EXPECT_EQ(4, s.sprite_dx);  // only interpolated while ghost frames run

  s.club_flag = 1;  // a sub-frame drawing the tick's value
  // restore also undoes the sub-frame's change to club_flag.
  snap.restore(s);
  EXPECT_EQ(108, s.player_x);
  EXPECT_EQ(2, s.club_flag);
  EXPECT_EQ(44, s.entities[0].param_d);
  EXPECT_EQ(96, s.popups[0].y);
  EXPECT_EQ(8, s.carrier_x);
}

TEST(SmoothState, LastSubframeShowsTruePositions) {
  systems::SystemsState s;
  s.prev_x = 30;
  s.player_x = 37;
  s.prev_y = 100;
  s.player_y = 90;
  const SmoothSnapshot snap(s);
  float px = 0;
  float py = 0;
  // At t = 1.0 the positions equal the tick's own.
  apply_smooth_state(s, snap, 1.0, false, px, py);
  EXPECT_EQ(37, s.player_x);
  EXPECT_EQ(90, s.player_y);
}

TEST(SmoothBubbles, MovedAndPutBack) {
  systems::BubbleField field;
  systems::Bubble still_rising;
  still_rising.prev_x = 10;
  still_rising.x = 12;
  still_rising.prev_y = 100;
  still_rising.y = 98;
  systems::Bubble respawned = still_rising;
  // 100 to 180 is a jump of 80, so this bubble snaps.
  respawned.y = 180;  // far below: a jump
  field.bubbles = {still_rising, respawned};
  std::vector<std::pair<float, float>> saved;
  // saved receives the true positions that restore_bubbles puts back.
  interpolate_bubbles(field, 0.5, saved);
  // Halfway from 10 to 12 and from 100 to 98.
  EXPECT_FLOAT_EQ(11.0f, field.bubbles[0].x);
  EXPECT_FLOAT_EQ(99.0f, field.bubbles[0].y);
  EXPECT_FLOAT_EQ(180.0f, field.bubbles[1].y);
  restore_bubbles(field, saved);
  EXPECT_FLOAT_EQ(12.0f, field.bubbles[0].x);
  EXPECT_FLOAT_EQ(98.0f, field.bubbles[0].y);
}

}  // namespace
}  // namespace vardoke::presentation
