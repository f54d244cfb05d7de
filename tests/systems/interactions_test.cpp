/*
 * Tests step_interactions, which runs the hit tests over state.entities and applies the results to
 * SystemsState: energy, hurt timer, sound flags, food, score, popups, bounces, climbing, cave
 * doors, cave exits and platforms. Each test builds a state with player_at, adds entities and
 * checks the state after one or two steps. Climb and platform tests reuse the state between steps,
 * so the second step sees the first one's changes. CaveExit sets cave 2's width in the global cave
 * table and restores it afterwards. make_player_probe is checked field by field.
 */
#include "systems/interactions.h"

#include <gtest/gtest.h>

#include "prepare/exe_install.h"
#include "systems/rules_fixture.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using testing::entity;
using testing::monster;

// All other SystemsState fields keep their defaults; energy starts at 10, as NothingWhileDying
// relies on.
SystemsState player_at(std::int32_t x, std::int32_t y) {
  SystemsState s;
  s.player_x = x;
  s.player_y = y;
  return s;
}

// Standing on a fish would cost 2 energy, but with death_flag 2 the step leaves energy at 10.
TEST(Interactions, NothingWhileDying) {
  SystemsState s = player_at(100, 100);
  s.death_flag = 2;
  s.entities = {entity(9, 100, 100)};
  step_interactions(s);
  EXPECT_EQ(s.energy, 10);
}

// The fish's 2 damage takes energy from 10 to 8 and sets hurt_timer to 19. A club_flag of 1 plays
// the hit sound and lands one blow on the egg.
TEST(Interactions, DamageAndHitSound) {
  SystemsState s = player_at(100, 100);
  s.entities = {entity(9, 100, 100)};
  step_interactions(s);
  EXPECT_EQ(s.energy, 8);
  EXPECT_EQ(s.hurt_timer, 19);

  SystemsState t = player_at(100, 100);
  t.club_flag = 1;
  Entity egg = entity(3, 130, 109);
  egg.hits = 2;
  t.entities = {egg};
  step_interactions(t);
  EXPECT_EQ(t.sfx_hit, 1);
  EXPECT_EQ(t.entities[0].hits, 1);
}

// Both stunned monsters are killed in one step, so food goes up by 2. Only type 12 adds score
// (200).
TEST(Interactions, KillingAStunnedMonsterGivesFoodAndScore) {
  SystemsState s = player_at(105, 100);
  Entity m = monster(12, 100, 100, 5);
  m.state_count = 9;
  Entity quiet = monster(39, 100, 100, 5);
  quiet.state_count = 9;
  s.entities = {m, quiet};
  step_interactions(s);
  EXPECT_EQ(s.food_count, 2);
  EXPECT_EQ(s.score, 200);  // the type-39 monster gives food but no score
  EXPECT_EQ(s.popups[0].sprite, 36);
  EXPECT_EQ(s.popups[1].timer, 0);
}

// The revealed ghost is second in the list and far from the player, yet it still grants the axe
// and the generic sound, then is cleared and deactivated.
TEST(Interactions, RevealedPowerUpIsTaken) {
  SystemsState s = player_at(10, 10);
  Entity ghost = entity(5, 100, 100);
  ghost.reveal_done = 1;
  ghost.flags = 5;
  s.entities = {entity(2, 300, 0), ghost};
  step_interactions(s);
  EXPECT_EQ(s.has_axe, 1);
  EXPECT_EQ(s.sfx_generic, 1);
  EXPECT_EQ(s.entities[1].reveal_done, 0);
  EXPECT_EQ(s.entities[1].active, 0);
}

// The food cave's power-up (base_frame 4) is applied in the same step: hurt_timer 99 and
// bomb_active 0. The ghost's reveal stays pending for a later step.
TEST(Interactions, FoodCavePowerUpComesFirst) {
  SystemsState s = player_at(100, 70);
  Entity food = entity(20, 100, 100);
  food.state = 1;
  food.base_frame = 4;
  food.box_h = 16;
  Entity ghost = entity(5, 0, 0);
  ghost.reveal_done = 1;
  ghost.flags = 1;
  s.entities = {food, ghost};
  step_interactions(s);
  EXPECT_EQ(s.hurt_timer, 99);
  EXPECT_EQ(s.bomb_active, 0);
  EXPECT_EQ(s.entities[1].reveal_done, 1);  // still waiting
}

// The bounce shifts the player by (5, -10), sets velocity to 168, keeps the old 20 in
// saved_jump_power and sets gravity_flag 1.
TEST(Interactions, SpringPeakBounces) {
  SystemsState s = player_at(100, 88);
  s.player_y_vel = 20;
  s.entities = {entity(37, 100, 100)};
  step_interactions(s);
  EXPECT_EQ(s.player_x, 105);
  EXPECT_EQ(s.player_y, 78);
  EXPECT_EQ(s.player_y_vel, 168);
  EXPECT_EQ(s.saved_jump_power, 20);
  EXPECT_EQ(s.gravity_flag, 1);
  EXPECT_EQ(s.sfx_bounce, 1);

  // In enhanced mode with pose frames left, the bounce leaves gravity_flag at 0.
  SystemsState posing = player_at(100, 88);
  posing.enhanced = 1;
  posing.player_pose_frames = 3;
  posing.entities = {entity(37, 100, 100)};
  step_interactions(posing);
  EXPECT_EQ(posing.gravity_flag, 0);
}

// Starting the climb snaps x to 104, faces right and clears gravity. The next step clamps y 40
// back to the top (60). Pressing up at y 61 then leaves at y 59.
TEST(Interactions, ClimbStartsHoldsAndLeaves) {
  SystemsState s = player_at(100, 150);
  Entity stairs = entity(1, 100, 0);
  stairs.param_a = 150;
  stairs.param_b = 60;
  stairs.visible = 0;
  s.entities = {stairs};
  s.input_up = 1;
  s.facing_left = 1;
  s.gravity_flag = 1;
  step_interactions(s);
  EXPECT_EQ(s.climbing, 1);
  EXPECT_EQ(s.player_x, 104);
  EXPECT_EQ(s.climb_top, 60);
  EXPECT_EQ(s.climb_bottom, 150);
  EXPECT_EQ(s.facing_left, 0);
  EXPECT_EQ(s.gravity_flag, 0);

  s.player_y = 40;  // held within the climb
  s.input_up = 0;
  step_interactions(s);
  EXPECT_EQ(s.player_y, 60);

  s.player_y = 61;
  s.input_up = 1;
  s.player_x = 100;
  step_interactions(s);
  EXPECT_EQ(s.climbing, 0);
  EXPECT_EQ(s.player_y, 59);
}

// With top and bottom crossed (120 above 80), the player ends at the bottom value, 80.
TEST(Interactions, CrossedClimbLimitsEndAtTheBottom) {
  SystemsState s = player_at(100, 100);
  s.climbing = 1;
  s.climb_top = 120;
  s.climb_bottom = 80;
  step_interactions(s);
  EXPECT_EQ(s.player_y, 80);
}

// Only the door within reach counts. door_sequence starts at hits * 4 + 2 = 3 * 4 + 2 = 14. The
// player snaps to the door's x with sprite 44.
TEST(Interactions, CaveDoorStartsItsSequence) {
  SystemsState s = player_at(103, 100);
  Entity other = entity(18, 20, 100);
  other.hits = 2;
  Entity door = entity(18, 100, 100);
  door.hits = 3;
  s.entities = {other, door};
  s.input_down = 1;
  step_interactions(s);
  EXPECT_EQ(s.door_sequence, 14);
  EXPECT_EQ(s.player_x, 100);
  EXPECT_EQ(s.player_sprite, 44);
  EXPECT_EQ(s.sprite_dx, 4);
  EXPECT_EQ(s.door_started, 1);

  // A nonzero cave_warp_freeze keeps the door from starting.
  SystemsState frozen = player_at(103, 100);
  frozen.entities = {door};
  frozen.input_down = 1;
  frozen.cave_warp_freeze = 10;
  step_interactions(frozen);
  EXPECT_EQ(frozen.door_sequence, 0);
}

// Cave 2 is 200 px wide, so its sign works from x 185 (200 - 16 = 184 is still too near). in_cave
// puts the player on screen 102 with a sign that leads to screen 6 at (210, 95).
class CaveExit : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = prepare::cave_widths;
    prepare::cave_widths[2] = 200;
  }
  void TearDown() override { prepare::cave_widths = saved_; }

  static SystemsState in_cave(std::int32_t x) {
    SystemsState s = player_at(x, 139);
    s.cave_flag = 1;
    s.cave_index = 2;
    s.screen = 102;
    Entity sign = entity(21, 0, 0);
    sign.hits = 6;
    sign.home_x = 210;
    sign.home_y = 95;
    s.entities = {sign};
    return s;
  }

  std::array<std::int32_t, prepare::kCaveWidthSlots> saved_{};
};

// Leaving sets the position and the respawn point, clears the cave, sets hurt_timer 39, and skips
// the player step for this tick.
TEST_F(CaveExit, SignWorksPastWidthMinus16) {
  SystemsState near = in_cave(184);
  step_interactions(near);
  EXPECT_EQ(near.screen, 102);

  SystemsState s = in_cave(185);
  step_interactions(s);
  EXPECT_EQ(s.screen, 6);
  EXPECT_EQ(s.player_x, 210);
  EXPECT_EQ(s.player_y, 95);
  EXPECT_EQ(s.respawn_screen, 6);
  EXPECT_EQ(s.respawn_x, 210);
  EXPECT_EQ(s.cave_flag, 0);
  EXPECT_EQ(s.cave_index, -1);
  EXPECT_EQ(s.hurt_timer, 39);
  EXPECT_EQ(s.screen_changed, 1);
  EXPECT_EQ(s.skip_player_step, 1);
}

// In enhanced mode the exit is stored as pending with delay 12 and the screen is unchanged. A
// second step keeps the first exit's target (210) and origin (190) even after the sign's home_x is
// changed.
TEST_F(CaveExit, EnhancedModeDefersTheExitAndIgnoresASecond) {
  SystemsState s = in_cave(190);
  s.enhanced = 1;
  step_interactions(s);
  EXPECT_EQ(s.screen, 102);
  EXPECT_EQ(s.cave_exit_pending, 1);
  EXPECT_EQ(s.cave_exit_delay, 12);
  EXPECT_EQ(s.pending_exit_screen, 6);
  EXPECT_EQ(s.exit_from_x, 190);

  s.player_x = 195;
  s.cave_exit_delay = 5;
  s.entities[0].home_x = 1;
  step_interactions(s);
  EXPECT_EQ(s.pending_exit_x, 210);
  EXPECT_EQ(s.exit_from_x, 190);
  EXPECT_EQ(s.cave_exit_delay, 5);
}

// While on the platform (param_d 104), the player at y 80 is moved to 75. With gravity_flag 3 the
// player leaves the platform and y is left at 80.
TEST(Interactions, StandingOnAPlatform) {
  SystemsState s = player_at(100, 80);
  Entity platform = entity(16, 100, 100);
  platform.param_d = 104;
  s.entities = {platform};
  s.on_platform = 1;
  step_interactions(s);
  EXPECT_EQ(s.on_platform, 1);
  EXPECT_EQ(s.player_y, 75);

  s.gravity_flag = 3;  // jumping off
  s.player_y = 80;
  step_interactions(s);
  EXPECT_EQ(s.on_platform, 0);
  EXPECT_EQ(s.player_y, 80);
}

// Width 32 and height 30 are fixed. club_flag 2 shows as attacking 1 with club 2. gravity_flag
// becomes jump_phase, and a cave_index with no such cave gives cave_limit -1.
TEST(Interactions, ProbeOfTheState) {
  SystemsState s = player_at(12, 34);
  s.club_flag = 2;
  s.facing_left = 1;
  s.input_up = 1;
  s.has_axe = 1;
  s.level = 7;
  s.gravity_flag = 9;
  s.cave_flag = 1;
  s.cave_index = 60;  // no such cave: no limit
  const PlayerProbe p = make_player_probe(s);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 34);
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.height, 30);
  EXPECT_EQ(p.attacking, 1);
  EXPECT_EQ(p.club, 2);
  EXPECT_EQ(p.facing_left, 1);
  EXPECT_EQ(p.up, 1);
  EXPECT_EQ(p.cave_limit, -1);
  EXPECT_EQ(p.axe, 1);
  EXPECT_EQ(p.level, 7);
  EXPECT_EQ(p.jump_phase, 9);
}

}  // namespace
}  // namespace vardoke::systems
