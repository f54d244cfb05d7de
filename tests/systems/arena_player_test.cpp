// The arena player: entry drop, gait, jump, swing, death, rise, respawn and blinking.
#include <gtest/gtest.h>

#include "systems/arena_player.h"
#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

// A player standing on the floor after the drop and the blinking.
ArenaPlayer standing(std::int32_t x = 100) {
  // The arguments are level, lives and score: StartsAtItsLevelsPlace finds lives 5 and score 1234
  // from (4, 5, 1234). Clearing the drop and blink ticks skips the entry sequence.
  ArenaPlayer p = make_arena_player(2, 3, 0);
  p.x = x;
  p.y = kArenaFloorY;
  p.drop_ticks = 0;
  p.blink_ticks = 0;
  return p;
}

// One game tick: the movement step, then the attack step that advances the club.
void tick(ArenaPlayer& p, bool left = false, bool right = false, bool jump = false, bool attack = false) {
  step_arena_player(p, left, right, jump, attack);
  step_arena_player_attack(p);
}

TEST(ArenaPlayer, StartsAtItsLevelsPlace) {
  EXPECT_EQ(60, make_arena_player(2, 3, 0).x);
  EXPECT_EQ(60, make_arena_player(6, 3, 0).x);
  const ArenaPlayer p = make_arena_player(4, 5, 1234);
  EXPECT_EQ(210, p.x);
  EXPECT_EQ(-40, p.y);
  EXPECT_EQ(5, p.lives);
  EXPECT_EQ(1234, p.score);
}

TEST(ArenaPlayer, DropsFortyTwoTicksLandsInFourThenBlinksThirtyNine) {
  ArenaPlayer p = make_arena_player(2, 3, 0);
  for (int i = 0; i < 42; ++i) {
    tick(p, false, true, true, true);  // the controls do nothing during the drop
    EXPECT_EQ(kPoseDrop, p.frame);
    EXPECT_EQ(-4, p.frame_dy);
  }
  // The drop ends at y 128 with no swing started, and it has just set the blinking to 39 ticks.
  EXPECT_EQ(128, p.y);
  EXPECT_EQ(60, p.x);
  EXPECT_EQ(0, p.attack_ticks);
  EXPECT_EQ(39, p.blink_ticks);
  // The landing falls 10, 10, 10 and then 8 pixels from 128 to the floor at 166.
  const int landing[4] = {138, 148, 158, 166};
  for (int y : landing) {
    tick(p);
    EXPECT_EQ(y, p.y);
  }
  // The four landing ticks already count toward the 39 blink ticks.
  int blinking = 4;
  while (p.blink_ticks > 0) {
    tick(p);
    ++blinking;
  }
  EXPECT_EQ(39, blinking);
}

TEST(ArenaPlayer, WalksWithTheGaitAndTurnsWithFrame28) {
  ArenaPlayer p = standing(100);
  tick(p, false, true);
  EXPECT_EQ(106, p.x);  // phase 1 steps 6
  EXPECT_EQ(1, p.frame);
  EXPECT_EQ(-6, p.frame_dx);
  tick(p, true);
  // Walking steps 6, 6 and 4 over phases 1 to 3. A reverse press during a step shows frame 28 and
  // flips facing_left.
  EXPECT_EQ(100, p.x);  // phase 2 steps 6 too, while turning
  EXPECT_EQ(kPoseTurn, p.frame);
  EXPECT_TRUE(p.facing_left);
  tick(p, true);
  EXPECT_EQ(96, p.x);  // phase 3 steps 4
  EXPECT_EQ(0, p.frame_dx);
  tick(p, true);
  EXPECT_EQ(6, p.frame_dx);  // phase 4, mirrored offset
}

TEST(ArenaPlayer, JumpRisesTwentyFiveAndTheNextStartsOnLanding) {
  ArenaPlayer p = standing();
  // The button stays held for the whole jump. A new jump starts only on the first tick back on the
  // floor, which is why the loop stops when jump_tick returns to 1.
  tick(p, false, false, true);
  EXPECT_EQ(1, p.jump_tick);
  int top = p.y;
  int landed_at = -1;
  int tick_number = 0;
  for (;;) {
    tick(p, false, false, true);
    ++tick_number;
    ASSERT_LT(tick_number, 40);
    top = std::min(top, p.y);
    if (p.y == kArenaFloorY && p.jump_tick == 0 && landed_at < 0) landed_at = tick_number;
    if (landed_at >= 0 && p.jump_tick == 1) break;
  }
  EXPECT_EQ(kArenaFloorY - 25, top);
  EXPECT_EQ(landed_at + 1, tick_number);  // the first tick back on the floor
  EXPECT_FALSE(p.launch_sound);
}

TEST(ArenaPlayer, SwingShowsTheClubTwoTicks) {
  ArenaPlayer p = standing();
  tick(p, false, false, false, true);
  // A swing lasts two ticks, attack_ticks 1 then 0. The club shows frame 13 with dx 14 facing
  // right, or frame 6 with dx -20 facing left, and club_frame -1 hides it on the third tick.
  EXPECT_EQ(1, p.attack_ticks);
  EXPECT_EQ(13, p.club_frame);
  EXPECT_EQ(14, p.club_dx);
  EXPECT_EQ(4, p.frame);
  EXPECT_EQ(-1, p.frame_dy);
  p.facing_left = true;
  tick(p, false, false, false, true);  // held: no new swing while one runs
  EXPECT_EQ(0, p.attack_ticks);
  EXPECT_EQ(6, p.club_frame);
  EXPECT_EQ(-20, p.club_dx);
  tick(p);
  EXPECT_EQ(-1, p.club_frame);
}

TEST(ArenaPlayer, DiesThroughTheEightFramesThenRisesAndRespawns) {
  ArenaPlayer p = standing(140);
  p.respawn_x = 90;
  kill_arena_player(p);
  for (int step = 1; step <= 8; ++step) {
    tick(p);
    EXPECT_EQ(kArenaDeathFrame[static_cast<std::size_t>(step - 1)], p.frame) << step;
    // frame_dx stays -5 through all eight death frames.
    EXPECT_EQ(-5, p.frame_dx);
  }
  int rise = 0;
  while (p.death_step != 0) {
    tick(p);
    ++rise;
    ASSERT_LT(rise, 100);
  }
  EXPECT_EQ(42, rise);  // 166 / 4 ticks up, the last one respawns
  EXPECT_EQ(90, p.x);
  EXPECT_EQ(2, p.lives);
  EXPECT_EQ(10, p.timer);
  EXPECT_EQ(39, p.blink_ticks);
}

TEST(ArenaPlayer, AttackDuringTheRiseRespawnsOnThatTick) {
  ArenaPlayer p = standing();
  kill_arena_player(p);
  // Nine ticks take the player past the eight death frames and into the rise.
  for (int i = 0; i < 9; ++i) tick(p);
  ASSERT_GT(p.death_step, 8);
  // An attack press cuts the rise short, respawning on the same tick and costing a life.
  tick(p, false, false, false, true);
  EXPECT_EQ(0, p.death_step);
  EXPECT_EQ(2, p.lives);
}

TEST(ArenaPlayer, LastRespawnLeavesItFrozen) {
  ArenaPlayer p = standing();
  p.lives = 0;
  p.timer = 30;
  kill_arena_player(p);
  // The loop stops on the tick that takes lives below zero.
  for (int i = 0; i < 60 && p.lives >= 0; ++i) tick(p);
  EXPECT_EQ(-1, p.lives);
  // The timer keeps its value here, while an ordinary respawn sets it to 10.
  EXPECT_EQ(30, p.timer);
  const ArenaPlayer frozen = p;
  step_arena_player(p, true, false, true, true);
  // With lives at -1 the movement step changes nothing, whatever the controls.
  EXPECT_EQ(frozen, p);
  p.club_frame = 6;
  // The attack step still clears a club frame.
  step_arena_player_attack(p);
  EXPECT_EQ(-1, p.club_frame);
}

}  // namespace
}  // namespace vardoke::systems
