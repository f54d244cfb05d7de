// The fights' callbacks: the eight slots, the frame each level draws for a tick, the chained extra
// draw, the hit flag and the readouts; and the smooth sub-frames' interpolation.
#include <gtest/gtest.h>

#include "presentation/arena/boss_ops.h"
#include "presentation/arena/boss_subframes.h"
#include "support/synthetic_boss_assets.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Draws one callback into a fresh frame and returns the frame, so two callbacks can be compared by
// their RGBA bytes.
FrameBuffer drawn(const ArenaDraw& draw) {
  FrameBuffer frame;
  RenderTarget target = make_frame_target(frame);
  draw(target);
  return frame;
}

TEST(BossOps, EverySlotIsFilledAndTheTickFrameIsTheFullFrameExceptInTheRideOff) {
  for (const std::int32_t level : {2, 4, 6}) {
    systems::BossFight fight = systems::make_boss_fight(level, 3, 0);
    const std::int32_t victory_frame = 0;
    // The ops hold on to `fight`: the change to `l4.victory` after they are made shows up in their
    // next draws.
    const BossOps ops = make_boss_ops(fight, testkit::synthetic_boss_assets(level), victory_frame, false);
    ASSERT_TRUE(ops.draw_full && ops.draw_actors && ops.draw_tick && ops.step && ops.take_hit_event &&
                ops.draw_overlay && ops.boss_health && ops.describe);
    // A fresh fight reports a boss health of 317 on every level.
    EXPECT_EQ(317, ops.boss_health());
    EXPECT_EQ(drawn(ops.draw_full).rgba, drawn(ops.draw_tick).rgba) << level;
    if (level == 4) {
      // Victory phase 2 is the ride-off, and only then does the tick frame differ from the full
      // frame.
      fight.l4.victory = 2;
      EXPECT_NE(drawn(ops.draw_full).rgba, drawn(ops.draw_tick).rgba);
    }
  }
}

TEST(BossOps, DrawAfterChainsTheExtraBehindTheThreeFrameSlotsOnly) {
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  const std::int32_t victory_frame = 0;
  int extra = 0;
  // The extra drawer counts its calls. Each of the three frame slots must call it once, while the
  // overlay and step must not, so the count ends at 3.
  const BossOps ops = draw_after(make_boss_ops(fight, testkit::synthetic_boss_assets(2), victory_frame, false), [&](RenderTarget&) { ++extra; });
  FrameBuffer frame;
  RenderTarget target = make_frame_target(frame);
  for (const ArenaDraw* slot : {&ops.draw_full, &ops.draw_actors, &ops.draw_tick}) {
    const int before = extra;
    (*slot)(target);
    EXPECT_EQ(before + 1, extra);
  }
  ops.draw_overlay(target);
  ops.step({});
  EXPECT_EQ(3, extra);
}

TEST(BossOps, TheHitFlagIsTakenOnceAndTheReadoutNamesTheLevel) {
  systems::BossFight fight = systems::make_boss_fight(4, 3, 0);
  const std::int32_t victory_frame = 0;
  const BossOps ops = make_boss_ops(fight, testkit::synthetic_boss_assets(4), victory_frame, false);
  // The flag is set after the ops are made. The first take returns it and clears it, so the second
  // take returns false.
  fight.l4.hit_event = true;
  EXPECT_TRUE(ops.take_hit_event());
  EXPECT_FALSE(ops.take_hit_event());
  EXPECT_EQ("at (180, 136), stun 0, spring 0, victory 0", ops.describe());
}

// The ops read the level when they are made: a fight whose level field says something else later
// is still stepped, read and drawn as the level the ops were made for.
TEST(BossOps, TheLevelIsReadOnceWhenTheOpsAreMade) {
  struct Case {
    std::int32_t made_for;
    std::int32_t changed_to;
  };
  for (const Case c : {Case{2, 4}, Case{4, 6}, Case{6, 2}}) {
    systems::BossFight fight = systems::make_boss_fight(c.made_for, 3, 0);
    const std::int32_t victory_frame = 0;
    const BossOps ops = make_boss_ops(fight, testkit::synthetic_boss_assets(c.made_for), victory_frame, false);
    // The reference fight is stepped directly with the same input five times. The ops' readout and
    // the player's x must match it even after `fight.level` has changed.
    systems::BossFight reference = systems::make_boss_fight(c.made_for, 3, 0);
    fight.level = c.changed_to;
    for (int i = 0; i < 5; ++i) {
      ops.step({false, true, false, false});
      systems::step_boss_fight(reference, {false, true, false, false});
    }
    EXPECT_EQ(systems::describe(reference), ops.describe()) << c.made_for;
    EXPECT_EQ(reference.player.x, fight.player.x) << c.made_for;
    reference.l2.hit_event = reference.l4.hit_event = reference.l6.hit_event = false;
    // All three hit flags are set on the fight, but only the flag of the level the ops were made
    // for may be taken and cleared.
    fight.l2.hit_event = fight.l4.hit_event = fight.l6.hit_event = true;
    EXPECT_TRUE(ops.take_hit_event()) << c.made_for;
    EXPECT_FALSE(ops.take_hit_event()) << c.made_for;
    // Only the made level's flag was taken.
    const bool* flags[] = {&fight.l2.hit_event, &fight.l4.hit_event, &fight.l6.hit_event};
    const std::size_t taken = c.made_for == 2 ? 0 : c.made_for == 4 ? 1 : 2;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(k != taken, *flags[k]) << c.made_for << " flag " << k;
    // The tick drawn after the level field changed must equal the tick drawn by new ops made once
    // the level is set back.
    const FrameBuffer drawn_changed = drawn(ops.draw_tick);
    fight.level = c.made_for;
    EXPECT_EQ(drawn(make_boss_ops(fight, testkit::synthetic_boss_assets(c.made_for), victory_frame, false).draw_tick).rgba, drawn_changed.rgba)
        << c.made_for;
  }
}

TEST(BossSubframes, AWalkOfSixIsDrawnAtTwoThreeFiveSixAndTheTickIsRestored) {
  systems::BossFight fight = systems::make_boss_fight(6, 3, 0);
  // The player moves six pixels, from 100 to 106. At fractions 1/4 to 4/4 that gives 101.5, 103,
  // 104.5 and 106, drawn as 102, 103, 105 and 106, so halves round up. After each restore the
  // player's x is back at 106.
  fight.player.prev_x = 100;
  fight.player.x = 106;
  fight.player.prev_y = fight.player.y = 166;
  std::vector<std::int32_t> xs;
  for (const int i : {1, 2, 3, 4}) {
    ArenaSmoothPos pos;
    const BossTruePositions saved = interpolate_boss_fight(fight, static_cast<float>(i) / 4.0f, pos);
    xs.push_back(fight.player.x);
    EXPECT_TRUE(pos.active);
    restore_boss_fight(fight, saved);
    EXPECT_EQ(106, fight.player.x);
  }
  EXPECT_EQ((std::vector<std::int32_t>{102, 103, 105, 106}), xs);
}

TEST(BossSubframes, JumpsOfMoreThanSixteenAreNotInterpolatedFreeProjectilesStandStill) {
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  fight.player.prev_x = 20;
  // A move of 130 is more than 16, so the player stays at 150 in both the fight and the smooth
  // position.
  fight.player.x = 150;  // a respawn
  fight.l2.projectiles[0] = {systems::ProjectileState::Knocked, 0, 116, 0, 100, 0.0f};
  fight.l2.projectiles[1] = {systems::ProjectileState::Free, 0, 50, 0, 10, 0.0f};
  ArenaSmoothPos pos;
  const BossTruePositions saved = interpolate_boss_fight(fight, 0.5f, pos);
  EXPECT_EQ(150, fight.player.x);
  EXPECT_EQ(150.0f, pos.x);
  // The knocked projectile is drawn halfway between 100 and 116, at 108. The free projectile keeps
  // its draw position of 50. After the restore the knocked projectile's x is back at 116.
  EXPECT_EQ(108, fight.l2.projectiles[0].x);
  EXPECT_EQ(108.0f, fight.l2.projectiles[0].draw_x);
  EXPECT_EQ(50.0f, fight.l2.projectiles[1].draw_x);
  restore_boss_fight(fight, saved);
  EXPECT_EQ(116, fight.l2.projectiles[0].x);
}

}  // namespace
}  // namespace vardoke::presentation
