/*
 * Steps the player with step_player, ground_test and count_down_club from the fixture's
 * standing_state and checks walking, turning, jumping, falling, club swings, death, climbing,
 * carrying and the cave warp. Walking follows a six-entry cycle kept in walk_frame. A jump is
 * driven by gravity_flag as a sub-step phase, four sub-steps a tick, which run_jump follows until
 * it returns to 0. The warp case also calls damage_player between steps to show lethal hits are
 * ignored while cave_warp_freeze counts down.
 */
#include "systems/player_movement.h"

#include <gtest/gtest.h>

#include "systems/player_damage.h"
#include "systems/player_tables.h"
#include "systems/rules_fixture.h"

namespace vardoke::systems {
namespace {

using testing::kFloorRow;
using testing::standing_state;

// The player's y when standing on the fixture floor: 130 - 29 = 101, the same as standing_state
// sets.
constexpr std::int32_t kStandY = kFloorRow - 29;

TEST(PlayerMovement, WalkingRightFollowsTheWalkTable) {
  SystemsState s = standing_state(100);
  s.input_right = 1;
  struct Row {
    std::int32_t index, dx, sprite, sprite_dx;
  };
  // Each row is the walk_frame reached, the x gained, the sprite and its sprite_dx. The cycle
  // wraps from 5 to 0, and indices 3 and 0 step 4 px instead of 6.
  const Row rows[] = {{1, 6, 1, -6}, {2, 6, 96, -5}, {3, 4, 0, 0}, {4, 6, 2, -6}, {5, 6, 97, -5}, {0, 4, 0, 0}};
  for (const Row& row : rows) {
    const std::int32_t before = s.player_x;
    step_player(s);
    EXPECT_EQ(s.walk_frame, row.index);
    EXPECT_EQ(s.player_x - before, row.dx) << "index " << row.index;
    EXPECT_EQ(s.player_sprite, row.sprite);
    EXPECT_EQ(s.sprite_dx, row.sprite_dx);
    EXPECT_EQ(s.player_y, kStandY);
  }
}

TEST(PlayerMovement, WalkingLeftMirrorsTheOffsets) {
  SystemsState s = standing_state(200);
  s.facing_left = 1;
  s.input_left = 1;
  step_player(s);
  EXPECT_EQ(s.player_x, 194);
  EXPECT_EQ(s.sprite_dx, 6);
  EXPECT_EQ(s.player_sprite, 1);
}

TEST(PlayerMovement, TurningShowsSprite134AndMovesByTheNewIndex) {
  SystemsState s = standing_state(100);
  s.facing_left = 1;
  s.walk_frame = 2;  // the next index, 3, steps 4
  s.input_right = 1;
  step_player(s);
  EXPECT_EQ(s.player_sprite, kSpriteTurning);
  EXPECT_EQ(s.player_x, 104);
  EXPECT_EQ(s.facing_left, 0);

  SystemsState t = standing_state(100);
  t.input_left = 1;
  // From walk_frame 0 the new index 1 steps 6, so x 100 becomes 94, and the turning sprite gets no
  // sprite_dx offset.
  step_player(t);
  EXPECT_EQ(t.player_sprite, kSpriteTurning);
  EXPECT_EQ(t.player_x, 94);
  EXPECT_EQ(t.facing_left, 1);
  EXPECT_EQ(t.sprite_dx, 0);
}

TEST(PlayerMovement, AirStepIsFivePlusTwoWhileJumping) {
  SystemsState s = standing_state(100);
  s.gravity_flag = 5;
  s.input_right = 1;
  step_player(s);
  // The air step replaces the table step: 100 + 7.
  EXPECT_EQ(s.player_x, 107);
  EXPECT_EQ(s.walk_frame, 0);  // no walk cycle in the air
}

// Runs ticks of a jump until it ends; returns the height risen and the number of ticks.
struct JumpRun {
  std::int32_t rise = 0;
  int ticks = 0;
  std::int32_t last_tick_start = 0;  // the phase at the start of the tick in which the jump ended
};

// Setting gravity_flag to 1 starts the jump as Up on the ground does. The 100-tick cap stops a
// jump that never ends from hanging the loop.
JumpRun run_jump(SystemsState& s) {
  JumpRun run;
  const std::int32_t start_y = s.player_y;
  s.gravity_flag = 1;
  while (s.gravity_flag != 0 && run.ticks < 100) {
    const std::int32_t before = s.gravity_flag;
    step_player(s);
    ++run.ticks;
    if (s.gravity_flag == 0) run.last_tick_start = before;
  }
  run.rise = start_y - s.player_y;
  return run;
}

TEST(PlayerMovement, DefaultJumpRises33PxAndEndsInTheFirstSubStepOfTheSixthTick) {
  SystemsState s = standing_state(100);
  const JumpRun run = run_jump(s);
  // Five ticks of four sub-steps bring the phase from 1 to 21, and the first sub-step of the sixth
  // tick lands the player 33 px above the start.
  EXPECT_EQ(run.rise, 33);
  EXPECT_EQ(run.ticks, 6);
  EXPECT_EQ(run.last_tick_start, 21);  // 20 sub-steps done; the sixth tick's first one ends the jump
  EXPECT_EQ(s.player_sprite, kSpriteFalling);
  EXPECT_EQ(s.sfx_jump_apex, 0);
}

TEST(PlayerMovement, SpringJumpLasts34SubSteps) {
  SystemsState s = standing_state(100);
  // 34 is the power apply_power_up(s, 0) sets; it lengthens the jump to 34 sub-steps and raises
  // sfx_jump_apex.
  s.player_y_vel = 34;
  const JumpRun run = run_jump(s);
  // The ninth tick starts at phase 33: sub-steps 33 and 34 run, the third ends the jump.
  EXPECT_EQ(run.ticks, 9);
  EXPECT_EQ(run.last_tick_start, 33);
  EXPECT_EQ(run.rise, 27 * 2 + 7);
  EXPECT_EQ(s.sfx_jump_apex, 1);
}

TEST(PlayerMovement, TemporaryPowerIsReplacedOnLanding) {
  SystemsState s = standing_state(100);
  s.player_y_vel = 168;  // 40, temporary
  s.saved_jump_power = 20;
  run_jump(s);
  // On landing the temporary power is swapped for saved_jump_power 20, and this jump does not
  // raise sfx_jump_apex.
  EXPECT_EQ(s.player_y_vel, 20);
  EXPECT_EQ(s.sfx_jump_apex, 0);
}

TEST(PlayerMovement, JumpStartsOnTheTickAfterUpOnTheGround) {
  SystemsState s = standing_state(100);
  s.input_up = 1;
  step_player(s);
  EXPECT_EQ(s.gravity_flag, 1);
  EXPECT_EQ(s.player_y, kStandY);
  // The second tick runs sub-steps 1 to 4, leaving gravity_flag at 5 and the player 8 px higher.
  step_player(s);
  EXPECT_EQ(s.gravity_flag, 5);
  EXPECT_EQ(s.player_y, kStandY - 8);
}

TEST(PlayerMovement, FallsAtMostTenPixelsATick) {
  SystemsState s = standing_state(100);
  s.player_y = 20;
  for (int i = 0; i < 3; ++i) {
    const std::int32_t before = s.player_y;
    EXPECT_TRUE(ground_test(s));
    EXPECT_EQ(s.player_y - before, 10);
    EXPECT_EQ(s.player_sprite, kSpriteFalling);
  }
  // Four pixels above the floor, the fall stops on the floor instead of taking its full 10 px.
  s.player_y = kStandY - 4;
  EXPECT_TRUE(ground_test(s));
  EXPECT_EQ(s.player_y, kStandY);  // stops on the first solid row
  // Standing on the floor, ground_test reports no fall.
  EXPECT_FALSE(ground_test(s));
}

TEST(PlayerMovement, GroundTestReadsRow199BelowTheScreenAndClampsColumns) {
  SystemsState s;
  fill_mask_row(s.collision_mask, 199, 1);  // only pixel (0, 199)
  s.player_x = -50;
  s.player_y = 400;
  // x -50 is clamped to column 0 and y 400, below the screen, reads row 199, the one solid pixel,
  // so there is no fall.
  EXPECT_FALSE(ground_test(s));
  s.on_platform = 1;
  s.player_x = 100;
  // At x 100 nothing is solid, but on_platform alone stops the fall.
  EXPECT_FALSE(ground_test(s));
  s.gravity_flag = 3;
  s.on_platform = 0;
  EXPECT_FALSE(ground_test(s));  // a running jump is not a fall
}

TEST(PlayerMovement, StandingStillRemembersTheSafePoint) {
  SystemsState s = standing_state(120);
  s.screen = 104;
  s.cave_flag = 1;
  s.cave_index = 4;
  s.respawn_carried = 1;
  // Standing on the floor records position, screen and cave index, sets respawn_secret to -1 and
  // clears respawn_carried.
  step_player(s);
  EXPECT_EQ(s.respawn_x, 120);
  EXPECT_EQ(s.respawn_y, kStandY);
  EXPECT_EQ(s.respawn_screen, 104);
  EXPECT_EQ(s.respawn_cave, 4);
  EXPECT_EQ(s.respawn_secret, -1);
  EXPECT_EQ(s.respawn_carried, 0);

  SystemsState air = standing_state(120);
  air.player_y = 10;
  step_player(air);
  EXPECT_EQ(air.respawn_x, 40);  // falling: the default point stays
}

TEST(PlayerMovement, ClubSwingNeedsARelease) {
  SystemsState s = standing_state(100);
  s.input_attack = 1;
  step_player(s);
  EXPECT_EQ(s.club_flag, 2);
  EXPECT_EQ(s.player_sprite, kClubPoses[0].sprite);
  EXPECT_EQ(s.sprite_dy, -1);
  // count_down_club moves the swing on between steps, and step_player then shows the pose for the
  // new club_flag.
  count_down_club(s);
  step_player(s);
  EXPECT_EQ(s.club_flag, 1);
  EXPECT_EQ(s.sprite_dy, -7);
  count_down_club(s);
  step_player(s);
  EXPECT_EQ(s.club_flag, 0);  // still held: no new swing
  s.input_attack = 0;
  step_player(s);
  EXPECT_EQ(s.attack_held, 0);
  s.input_attack = 1;
  step_player(s);
  EXPECT_EQ(s.club_flag, 2);
}

TEST(PlayerMovement, ClubInTheAirAndSidewaysPush) {
  SystemsState s = standing_state(100);
  s.player_y = 20;
  s.club_flag = 2;
  s.attack_held = 1;
  s.input_attack = 1;
  s.input_left = 1;
  // In the air the swing shows sprite 3 with no vertical offset, and holding left still moves x by
  // 5 and turns the player.
  step_player(s);
  EXPECT_EQ(s.player_sprite, 3);
  EXPECT_EQ(s.sprite_dy, 0);
  EXPECT_EQ(s.player_x, 95);
  EXPECT_EQ(s.facing_left, 1);
}

TEST(PlayerMovement, ClubCountdownStopsWhileDyingOrFrozen) {
  SystemsState s;
  s.club_flag = 2;
  s.cave_warp_freeze = 500;
  count_down_club(s);
  // club_flag drops straight to 0 instead of counting down.
  EXPECT_EQ(s.club_flag, 0);
  s.club_flag = 2;
  s.cave_warp_freeze = 0;
  s.death_flag = 3;
  count_down_club(s);
  EXPECT_EQ(s.club_flag, 0);
}

TEST(PlayerMovement, DeathAnimationThenRisingGhost) {
  SystemsState s = standing_state(100);
  s.death_flag = 1;
  s.ghost_frames = 1;
  s.lives = 2;
  for (std::size_t i = 0; i < kDeathSprites.size(); ++i) {
    step_player(s);
    EXPECT_EQ(s.player_sprite, kDeathSprites[i]);
    EXPECT_EQ(s.sprite_dx, -5);
  }
  // After the last death sprite, death_flag is 9 and the position is kept in death_x and death_y
  // for the ghost.
  EXPECT_EQ(s.death_flag, 9);
  EXPECT_EQ(s.death_x, 100);
  EXPECT_EQ(s.death_y, kStandY);
  step_player(s);
  EXPECT_EQ(s.player_sprite, 39);  // 38 + (1 & 1)
  EXPECT_EQ(s.death_y, kStandY - 4);
  EXPECT_EQ(s.sprite_dy, -4);
  step_player(s);
  EXPECT_EQ(s.player_sprite, 38);
  // Two ghost ticks are done; count on until death_flag returns to 0.
  int ticks = 2;
  while (s.death_flag != 0 && ticks < 100) {
    step_player(s);
    ++ticks;
  }
  EXPECT_EQ(ticks, (kStandY + 3) / 4);  // lost when the ghost reaches y 0
  EXPECT_EQ(s.lives, 1);
}

TEST(PlayerMovement, AttackLetsTheGhostGoAtOnce) {
  SystemsState s = standing_state(100);
  s.death_flag = 9;
  s.ghost_frames = 3;
  s.death_y = 150;
  s.input_attack = 1;
  step_player(s);
  // Attack ends the rise at once even with the ghost at y 150, and lives goes from 3 to 2.
  EXPECT_EQ(s.death_flag, 0);
  EXPECT_EQ(s.lives, 2);
}

TEST(PlayerMovement, ClimbingMovesFourPixelsAndAlternatesTheSprite) {
  SystemsState s = standing_state(100);
  s.climbing = 1;
  s.gravity_flag = 4;
  s.input_up = 1;
  step_player(s);
  // Climbing moves 4 px up and clears gravity_flag 4; the next step shows the other climbing
  // sprite.
  EXPECT_EQ(s.player_y, kStandY - 4);
  EXPECT_EQ(s.player_sprite, 16);
  EXPECT_EQ(s.gravity_flag, 0);
  step_player(s);
  EXPECT_EQ(s.player_sprite, 15);
}

TEST(PlayerMovement, CarriedPlayerDoesNotMove) {
  SystemsState s = standing_state(100);
  s.player_y = 10;
  s.carried = 1;
  s.input_right = 1;
  step_player(s);
  // While carried, neither input nor the fall moves the player.
  EXPECT_EQ(s.player_x, 100);
  EXPECT_EQ(s.player_y, 10);
}

TEST(PlayerMovement, WarpPosesThenAThousandTicksOfNormalMovement) {
  SystemsState s = standing_state(100);
  s.level = 3;
  s.cave_warp_freeze = 4001;
  // On level 3 a freeze above 4000 plays the warp poses with sprite_dx 4, and the freeze reads
  // 4003 after three pose ticks.
  step_player(s);
  EXPECT_EQ(s.player_sprite, 44);
  EXPECT_EQ(s.sprite_dx, 4);
  step_player(s);
  EXPECT_EQ(s.player_sprite, 45);
  step_player(s);
  EXPECT_EQ(s.player_sprite, 46);
  EXPECT_EQ(s.sequence_hold, 1);
  EXPECT_EQ(s.cave_warp_freeze, 4003);
  // The level rules finish the warp: 4003 / 4 = 1000 ticks of countdown.
  s.sequence_hold = 0;
  s.cave_warp_freeze /= 4;
  s.input_right = 1;
  int ticks = 0;
  for (int i = 0; i < 1100; ++i) {
    const std::int32_t before = s.player_x;
    step_player(s);
    ++ticks;
    ASSERT_GT(s.player_x, before) << "tick " << i;
    ASSERT_NE(s.player_sprite, 46);
    // Wrapping x keeps the walk away from the screen edge so each tick can still move right.
    if (s.player_x > 250) s.player_x = 50;
    if (s.cave_warp_freeze == 0) break;
    damage_player(s, 50);  // lethal damage is ignored while the countdown runs
    ASSERT_EQ(s.death_flag, 0);
    // Clearing hurt_timer makes the next hit reach the lethal check again instead of being stopped
    // by the hurt window.
    s.hurt_timer = 0;
  }
  EXPECT_EQ(ticks, 1000);
  EXPECT_EQ(s.cave_warp_freeze, 0);
  EXPECT_EQ(s.freeze_blink, 0);  // toggled 1000 times
}

TEST(PlayerMovement, OtherLevelsNeverShowWarpPoses) {
  SystemsState s = standing_state(100);
  s.level = 1;
  s.cave_warp_freeze = 4001;
  step_player(s);
  // On level 1 the same freeze only counts down by 1, from 4001 to 4000.
  EXPECT_EQ(s.cave_warp_freeze, 4000);
  EXPECT_NE(s.player_sprite, 44);
}

}  // namespace
}  // namespace vardoke::systems
