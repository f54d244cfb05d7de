/*
 * Tests apply_level_rules through a table of named setup/check lambdas. Each case starts from a
 * default SystemsState with player_y 141, is placed with at(), and is checked after one call. The
 * cases cover screen edges, level exits, secret areas, caves, warps, falls and carrying. Separate
 * tests cover the RuleSwitches forced descent, step_cave_door across several calls until it
 * returns false, and tick_systems for popups, the projectile, the frame counter and a skipped
 * player step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "systems/game_tick.h"
#include "systems/level_rules.h"

namespace vardoke::systems {
namespace {

// name becomes the gtest case name through the generator below, so each must be unique and made of
// letters, digits and underscores.
struct RuleCase {
  const char* name;
  std::function<void(SystemsState&)> setup;
  std::function<void(const SystemsState&)> check;
};

class LevelRules : public ::testing::TestWithParam<RuleCase> {};

// player_y is set before setup, so cases that call at() replace it.
TEST_P(LevelRules, Apply) {
  SystemsState s;
  s.player_y = 141;
  GetParam().setup(s);
  apply_level_rules(s);
  GetParam().check(s);
}

// Returns s so a case can set one more field in the same expression, as in at(...).carried = 1.
SystemsState& at(SystemsState& s, int level, int screen, int x, int y) {
  s.level = level;
  s.screen = screen;
  s.player_x = x;
  s.player_y = y;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelRules,
    ::testing::Values(
        RuleCase{"balloons_take_the_player", [](SystemsState& s) { at(s, 1, 9, 261, 141); },
                 [](const SystemsState& s) {
                   // At x 261 on level 1 screen 9, the player is picked up (carried 1), nudged to
                   // 263, and stays on screen 9.
                   EXPECT_EQ(263, s.player_x);
                   EXPECT_EQ(1, s.carried);
                   EXPECT_EQ(9, s.screen);
                 }},
        RuleCase{"only_a_carried_player_leaves_screen_9",
                 [](SystemsState& s) { at(s, 1, 9, 300, 60).carried = 1; },
                 [](const SystemsState& s) {
                   // Being carried past the right edge moves the player to screen 10 at x 6.
                   EXPECT_EQ(10, s.screen);
                   EXPECT_EQ(6, s.player_x);
                   EXPECT_EQ(1, s.screen_changed);
                 }},
        RuleCase{"level1_exit_with_45_food", [](SystemsState& s) { at(s, 1, 18, 261, 141).food_count = kFullFood; },
                 [](const SystemsState& s) {
                   // With full food at the level 1 exit, the level completes on screen 19 without
                   // flagging a screen change.
                   EXPECT_EQ(19, s.screen);
                   EXPECT_EQ(1, s.level_complete);
                   EXPECT_EQ(0, s.screen_changed);
                 }},
        RuleCase{"level1_no_exit_with_44_food", [](SystemsState& s) { at(s, 1, 18, 299, 141).food_count = 44; },
                 [](const SystemsState& s) {
                   // One food short (44), the exit does nothing even at x 299.
                   EXPECT_EQ(18, s.screen);
                   EXPECT_EQ(0, s.level_complete);
                 }},
        RuleCase{"level1_secret_entrance", [](SystemsState& s) { at(s, 1, 14, 100, 161); },
                 [](const SystemsState& s) {
                   // Dropping to y 161 on screen 14 enters secret screen 101 at y 10, recording
                   // screen 14 and x 80 as the way back.
                   EXPECT_EQ(101, s.screen);
                   EXPECT_EQ(1, s.secret_flag);
                   EXPECT_EQ(1, s.secret_index);
                   EXPECT_EQ(14, s.secret_return_screen);
                   EXPECT_EQ(80, s.secret_return_x);
                   EXPECT_EQ(10, s.player_y);
                 }},
        RuleCase{"step_right_and_left", [](SystemsState& s) { at(s, 3, 5, 296, 141); },
                 [](const SystemsState& s) {
                   // Crossing x 296 moves one screen right and puts the player at x 6; crossing
                   // left at x 5 puts the player at x 285.
                   EXPECT_EQ(6, s.screen);
                   EXPECT_EQ(6, s.player_x);
                 }},
        RuleCase{"step_left", [](SystemsState& s) { at(s, 7, 3, 5, 141); },
                 [](const SystemsState& s) {
                   EXPECT_EQ(2, s.screen);
                   EXPECT_EQ(285, s.player_x);
                 }},
        RuleCase{"clamped_before_the_edges", [](SystemsState& s) { at(s, 5, 3, 320, 141); },
                 [](const SystemsState& s) {
                   EXPECT_EQ(4, s.screen);  // clamped to 300, then past 295
                   EXPECT_EQ(6, s.player_x);
                 }},
        RuleCase{"level3_cave_right_limit",
                 [](SystemsState& s) {
                   // In level 3 cave 4, x 250 is clamped to 183.
                   at(s, 3, 104, 250, 159);
                   s.cave_flag = 1;
                   s.cave_index = 4;
                 },
                 [](const SystemsState& s) { EXPECT_EQ(183, s.player_x); }},
        RuleCase{"level3_cave_left_exit",
                 [](SystemsState& s) {
                   // Walking out the left side of the cave restores the saved screen and position,
                   // clears the cave, and sets 2 pose frames.
                   at(s, 3, 104, 80, 159);
                   s.cave_flag = 1;
                   s.cave_index = 4;
                   s.cave_return_screen = 3;
                   s.cave_return_x = 200;
                   s.cave_return_y = 141;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(3, s.screen);
                   EXPECT_EQ(200, s.player_x);
                   EXPECT_EQ(0, s.cave_flag);
                   EXPECT_EQ(-1, s.cave_index);
                   EXPECT_EQ(2, s.player_pose_frames);
                 }},
        RuleCase{"secret_launch",
                 [](SystemsState& s) {
                   // At y 139 in the secret area, the player is launched: y 119, velocity 80,
                   // gravity_flag 1.
                   at(s, 1, 100, 10, 139);
                   s.secret_flag = 1;
                   s.secret_index = 0;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(119, s.player_y);
                   EXPECT_EQ(1, s.gravity_flag);
                   EXPECT_EQ(80, s.player_y_vel);
                   EXPECT_EQ(1, s.secret_launch);
                   EXPECT_EQ(100, s.screen);
                 }},
        RuleCase{"secret_exit_with_strong_jump",
                 [](SystemsState& s) {
                   // A jump with velocity 127 at y 25 leaves the secret area for the return screen
                   // and y, and cuts the velocity to 34.
                   at(s, 1, 100, 0, 25);
                   s.secret_flag = 1;
                   s.secret_index = 0;
                   s.gravity_flag = 30;
                   s.player_y_vel = 127;
                   s.secret_return_screen = 5;
                   s.secret_return_x = 100;
                   s.secret_return_y = 70;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(5, s.screen);
                   EXPECT_EQ(70, s.player_y);
                   EXPECT_EQ(34, s.player_y_vel);
                   EXPECT_EQ(-1, s.secret_index);
                   EXPECT_EQ(0, s.secret_flag);
                   EXPECT_EQ(1, s.screen_changed);
                 }},
        RuleCase{"no_edge_step_inside_a_secret_area",
                 [](SystemsState& s) {
                   // Inside a secret area, x 298 does not step to the next screen.
                   at(s, 1, 100, 298, 139);
                   s.secret_flag = 1;
                   s.secret_index = 0;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(100, s.screen);
                   EXPECT_EQ(0, s.screen_changed);
                 }},
        RuleCase{"falling_off_kills", [](SystemsState& s) { at(s, 1, 8, 150, 181); },
                 [](const SystemsState& s) {
                   // At y 181 on screen 8 the fall kills: death_flag 1, energy 0.
                   EXPECT_EQ(1, s.death_flag);
                   EXPECT_EQ(0, s.energy);
                 }},
        RuleCase{"god_mode_keeps_a_carried_player",
                 [](SystemsState& s) {
                   // With god_mode, a carried player at y 190 is held at 180 and does not die.
                   at(s, 1, 10, 150, 190).carried = 1;
                   s.god_mode = 1;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(180, s.player_y);
                   EXPECT_EQ(0, s.death_flag);
                 }},
        RuleCase{"level3_warp_starts", [](SystemsState& s) { at(s, 3, 9, 114, 76).input_down = 1; },
                 [](const SystemsState& s) {
                   // Pressing down at (114, 76) on level 3 screen 9 moves the player to x 119 and
                   // starts the warp at kWarpStart.
                   EXPECT_EQ(119, s.player_x);
                   EXPECT_EQ(kWarpStart, s.cave_warp_freeze);
                 }},
        RuleCase{"level3_warp_ends",
                 [](SystemsState& s) {
                   // When the warp count reaches kWarpCountdown * 4 + 3, the player is sent to
                   // screen 10 at (100, 159), the count drops to kWarpCountdown, and the hold is
                   // released.
                   at(s, 3, 9, 119, 76).cave_warp_freeze = kWarpCountdown * 4 + 3;
                   s.sequence_hold = 1;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(10, s.screen);
                   EXPECT_EQ(100, s.player_x);
                   EXPECT_EQ(159, s.player_y);
                   EXPECT_EQ(kWarpCountdown, s.cave_warp_freeze);
                   EXPECT_EQ(0, s.sequence_hold);
                   EXPECT_EQ(1, s.screen_changed);
                 }},
        RuleCase{"level7_warp_ends_the_level",
                 [](SystemsState& s) {
                   // On level 7 screen 18 the same warp ends the level on screen 19.
                   at(s, 7, 18, 240, 127).cave_warp_freeze = kWarpCountdown * 4 + 3;
                   s.sequence_hold = 1;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(19, s.screen);
                   EXPECT_EQ(1, s.level_complete);
                 }},
        RuleCase{"level3_descent",
                 [](SystemsState& s) {
                   // Full food plus monsters cleared on level 3 screen 17 sends the player down to
                   // screen 18.
                   at(s, 3, 17, 150, 68).food_count = kFullFood;
                   s.monsters_cleared = 1;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(18, s.screen);
                   EXPECT_EQ(1, s.screen_changed);
                 }},
        RuleCase{"level5_flyer_lets_go_on_screen_12",
                 [](SystemsState& s) {
                   // On level 5 screen 12, after a screen change, the carried player is released
                   // and the carrier takes the player's position.
                   at(s, 5, 12, 150, 60).carried = 1;
                   s.screen_changed = 1;
                 },
                 [](const SystemsState& s) {
                   EXPECT_EQ(0, s.carried);
                   EXPECT_EQ(150, s.carrier_x);
                   EXPECT_EQ(60, s.carrier_y);
                 }}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// force_level3_descent ignores food (3) and monsters. It fills food to 45, sets y 68 and moves to
// screen 18.
TEST(LevelRules, ForcedDescentWhateverTheFood) {
  SystemsState s;
  at(s, 3, 17, 150, 100);
  s.food_count = 3;
  s.monsters_cleared = 0;
  apply_level_rules(s, RuleSwitches{.force_level3_descent = true});
  EXPECT_EQ(45, s.food_count);
  EXPECT_EQ(68, s.player_y);
  EXPECT_EQ(18, s.screen);
}

// door_sequence 10 encodes cave 2 (2 * 4 + 2). Two calls show sprites 45 and 46, the second also
// setting the hold. The third enters cave 102 at (8, 139), saves the return point and clears the
// sequence. A fourth call has nothing to do and returns false.
TEST(CaveDoor, SpritesThenTheCave) {
  SystemsState s;
  s.level = 1;
  s.screen = 3;
  s.player_x = 200;
  s.player_y = 141;
  s.door_sequence = 2 * 4 + 2;  // as the hit tests start it
  ASSERT_TRUE(step_cave_door(s));
  EXPECT_EQ(45, s.player_sprite);
  ASSERT_TRUE(step_cave_door(s));
  EXPECT_EQ(46, s.player_sprite);
  EXPECT_EQ(1, s.sequence_hold);
  EXPECT_EQ(3, s.screen);
  ASSERT_TRUE(step_cave_door(s));
  EXPECT_EQ(102, s.screen);
  EXPECT_EQ(1, s.cave_flag);
  EXPECT_EQ(2, s.cave_index);
  EXPECT_EQ(8, s.player_x);
  EXPECT_EQ(139, s.player_y);
  EXPECT_EQ(3, s.cave_return_screen);
  EXPECT_EQ(200, s.cave_return_x);
  EXPECT_EQ(0, s.door_sequence);
  EXPECT_EQ(1, s.screen_changed);
  EXPECT_FALSE(step_cave_door(s));
}

// On level 7 screen 9 in enhanced mode, the special exit lands on screen 10 at (10, 131) and
// requests a transition.
TEST(CaveDoor, SpecialExitOfScreen9) {
  SystemsState s;
  s.level = 7;
  s.screen = 9;
  s.enhanced = 1;
  s.door_sequence = kSpecialExitTarget * 4 + 3;
  s.sequence_hold = 1;
  ASSERT_TRUE(step_cave_door(s));
  EXPECT_EQ(10, s.screen);
  EXPECT_EQ(10, s.player_x);
  EXPECT_EQ(131, s.player_y);
  EXPECT_EQ(1, s.transition_request);
  EXPECT_EQ(0, s.cave_flag);
}

// A popup with timer 1 counts down to 0, becomes active and rises from y 50 to 46; the next tick
// deactivates it. The frame counter goes from 7 to 8.
TEST(GameTick, PopupsProjectileAndFrameCounter) {
  SystemsState s;
  s.popups[0].timer = 1;
  s.popups[0].y = 50;
  s.projectile_dir = 2;
  s.projectile_x = -9;
  s.frame_counter = 7;
  tick_systems(s, TickInput{});
  EXPECT_EQ(0, s.popups[0].timer);
  EXPECT_EQ(1, s.popups[0].active);
  EXPECT_EQ(46, s.popups[0].y);
  EXPECT_EQ(0, s.projectile_dir);  // -17 is off the screen
  EXPECT_EQ(8, s.frame_counter);
  tick_systems(s, TickInput{});
  EXPECT_EQ(0, s.popups[0].active);
}

// The flag is cleared on this tick, yet the attack is still latched as club_flag 2 and attack_held
// 1, and player_y stays 0.
TEST(GameTick, SkippedPlayerStepStillLatchesTheAttack) {
  SystemsState s;
  s.skip_player_step = 1;
  s.player_y = 0;
  TickInput in;
  in.attack = true;
  tick_systems(s, in);
  EXPECT_EQ(0, s.skip_player_step);
  EXPECT_EQ(2, s.club_flag);
  EXPECT_EQ(1, s.attack_held);
  EXPECT_EQ(0, s.player_y);  // no fall this tick
}

// A projectile moving with dir 1 from (85, 105) reaches the player at (100, 100). It is removed
// and energy drops from 10 to 9.
TEST(GameTick, ProjectileHitsThePlayer) {
  SystemsState s;
  s.player_x = 100;
  s.player_y = 100;
  s.projectile_dir = 1;
  s.projectile_x = 85;
  s.projectile_y = 105;
  tick_systems(s, TickInput{});
  EXPECT_EQ(0, s.projectile_dir);
  EXPECT_EQ(9, s.energy);
}

}  // namespace
}  // namespace vardoke::systems
