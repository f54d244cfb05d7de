/*
 * Calls damage_player, release_carrier and lose_life directly on default SystemsState values, so
 * each expectation shows what one call makes of the defaults. damage_player is checked for the
 * hurt window it opens, god mode, lethal hits during a warp countdown, and releasing the carrier
 * on death. lose_life is checked for the last-life case, the respawn point and its clamping, the
 * timer top-up rule, and re-entering a cave or secret area.
 */
#include "systems/player_damage.h"

#include <gtest/gtest.h>

namespace vardoke::systems {
namespace {

TEST(PlayerDamage, DamageEqualToEnergyKillsOneBelowLeavesOne) {
  SystemsState s;
  // Default energy is 10, so 9 leaves 1 without a death, and hurt_timer 19 opens the window in
  // which further hits are ignored.
  damage_player(s, 9);
  EXPECT_EQ(s.energy, 1);
  EXPECT_EQ(s.hurt_timer, 19);
  EXPECT_EQ(s.death_flag, 0);

  SystemsState t;
  // Exactly 10 reaches 0 and starts the death sequence at death_flag 1.
  damage_player(t, 10);
  EXPECT_EQ(t.energy, 0);
  EXPECT_EQ(t.death_flag, 1);
  EXPECT_EQ(t.ghost_frames, 1);
}

TEST(PlayerDamage, HurtOrDyingPlayerTakesNothing) {
  SystemsState s;
  s.hurt_timer = 5;
  damage_player(s, 3);
  EXPECT_EQ(s.energy, 10);
  s.hurt_timer = 0;
  // A nonzero death_flag, here 2, also blocks damage once the hurt window is over.
  s.death_flag = 2;
  damage_player(s, 3);
  EXPECT_EQ(s.energy, 10);
}

TEST(PlayerDamage, GodModeKeeps999) {
  SystemsState s;
  s.god_mode = 1;
  // The hit still opens the hurt window, but energy is set back to 999 and no death starts.
  damage_player(s, 50);
  EXPECT_EQ(s.energy, 999);
  EXPECT_EQ(s.hurt_timer, 19);
  EXPECT_EQ(s.death_flag, 0);
  s.hurt_timer = 0;
  damage_player(s, 2);
  EXPECT_EQ(s.energy, 999);
}

TEST(PlayerDamage, LethalDamageIgnoredDuringAWarpCountdownAndEnhancedPoseCleared) {
  SystemsState s;
  s.cave_warp_freeze = 1000;
  s.enhanced = 1;
  s.player_pose_frames = 9;
  damage_player(s, 10);
  EXPECT_EQ(s.death_flag, 0);
  EXPECT_EQ(s.energy, 10);
  EXPECT_EQ(s.player_pose_frames, 0);
  damage_player(s, 2);  // non-lethal damage still counts
  EXPECT_EQ(s.energy, 8);
}

TEST(PlayerDamage, DyingWhileCarriedReleasesTheCarrier) {
  SystemsState s;
  s.level = 5;
  s.carried = 1;
  s.player_x = 70;
  s.player_y = 80;
  damage_player(s, 10);
  EXPECT_EQ(s.carrier_floating, 1);
  EXPECT_EQ(s.carrier_float_x, 70);
  // The float point is the player's x and 30 above the player's y: 80 - 30 = 50.
  EXPECT_EQ(s.carrier_float_y, 50);

  SystemsState t;
  t.level = 3;
  t.carried = 1;
  t.carrier_floating = 1;
  // On level 3 release_carrier clears carrier_floating instead of setting it.
  release_carrier(t);
  EXPECT_EQ(t.carrier_floating, 0);
}

TEST(PlayerLives, LosingTheLastLifeOnlyEndsTheLevel) {
  SystemsState s;
  s.lives = 0;
  s.player_x = 222;
  s.death_flag = 9;
  lose_life(s);
  // lives drops to -1 and only level_ended is set; position and death_flag are left as they were.
  EXPECT_EQ(s.lives, -1);
  EXPECT_EQ(s.level_ended, 1);
  EXPECT_EQ(s.player_x, 222);
  EXPECT_EQ(s.death_flag, 9);
}

TEST(PlayerLives, RespawnAtTheSafePoint) {
  SystemsState s;
  s.screen = 7;
  s.respawn_screen = 3;
  s.respawn_x = 300;
  s.respawn_y = 90;
  s.respawn_carried = 1;
  s.death_flag = 12;
  s.has_axe = 1;
  s.player_y_vel = 34;
  s.energy = 0;
  s.timer = 40;
  s.frame_counter = 33;
  lose_life(s);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.player_x, 285);  // clamped to 6..285
  EXPECT_EQ(s.player_y, 90);
  EXPECT_EQ(s.screen, 3);
  EXPECT_EQ(s.screen_changed, 1);
  EXPECT_EQ(s.death_flag, 0);
  // The axe and the raised jump power 34 are lost. Energy refills to 10, and hurt_timer 39 gives a
  // longer grace window than the 19 of a hit.
  EXPECT_EQ(s.has_axe, 0);
  EXPECT_EQ(s.player_y_vel, 20);
  EXPECT_EQ(s.energy, 10);
  EXPECT_EQ(s.hurt_timer, 39);
  EXPECT_EQ(s.carried, 1);
  EXPECT_EQ(s.frame_counter, 0);
  EXPECT_EQ(s.timer, 40);
}

TEST(PlayerLives, TimerRules) {
  struct Row {
    std::int32_t before, after;
  };
  // Timer 0 becomes 50, values 1 to 10 gain 10, and 11 or more stay unchanged.
  for (const Row row : {Row{0, 50}, Row{1, 11}, Row{10, 20}, Row{11, 11}, Row{99, 99}}) {
    SystemsState s;
    s.timer = row.before;
    lose_life(s);
    EXPECT_EQ(s.timer, row.after) << row.before;
  }
}

TEST(PlayerLives, RespawnInACaveOnTheSameScreenStillChangesTheScreen) {
  SystemsState s;
  s.screen = 5;
  s.respawn_screen = 5;
  s.respawn_cave = 2;
  s.respawn_x = 2;
  lose_life(s);
  EXPECT_EQ(s.cave_flag, 1);
  EXPECT_EQ(s.cave_index, 2);
  EXPECT_EQ(s.player_x, 6);
  EXPECT_EQ(s.screen_changed, 1);

  SystemsState t;
  t.respawn_secret = 1;
  t.cave_flag = 1;
  t.cave_index = 3;
  lose_life(t);
  EXPECT_EQ(t.secret_flag, 1);
  // respawn_secret 1 re-enters secret area 1, and the cave fields are reset to 0 and -1.
  EXPECT_EQ(t.secret_index, 1);
  EXPECT_EQ(t.cave_flag, 0);
  EXPECT_EQ(t.cave_index, -1);

  SystemsState u;  // same screen, same area: no change
  // In the default state the respawn screen and area match the current ones, so screen_changed
  // stays 0.
  lose_life(u);
  EXPECT_EQ(u.screen_changed, 0);
}

}  // namespace
}  // namespace vardoke::systems
