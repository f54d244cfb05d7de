// The three boss fights tick by tick: the T-Rex's projectiles and jaw cycle, the Triceratops' run,
// springboard and ride-off, the Giant's punch cycle and launch pad, and what the runner settles.
#include <gtest/gtest.h>

#include "core/game_rng.h"
#include "systems/arena_tables.h"
#include "systems/boss_fight.h"

namespace vardoke::systems {
namespace {

// Gives a fight whose player already stands on the floor at x, past the drop and the blinking, so
// the boss rules act from the first tick.
BossFight fight_on_floor(std::int32_t level, std::int32_t x) {
  BossFight f = make_boss_fight(level, 3, 0);
  f.player.x = x;
  f.player.y = kArenaFloorY;
  f.player.drop_ticks = 0;
  f.player.blink_ticks = 0;
  return f;
}

// A generator state whose next draw modulo n is the wanted value.
std::uint32_t state_drawing(std::int32_t n, std::int32_t wanted) {
  // Tries states from 0 upward, drawing from a copy so the real generator is not advanced. n must
  // be positive, and the loop does not end if no state yields the wanted value.
  for (std::uint32_t s = 0;; ++s) {
    std::uint32_t copy = s;
    if (core::lcg_draw(copy) % n == wanted) return s;
  }
}

TEST(L2Boss, SpawnDrawOf50ComesFromTheLeftAnd51FromTheRight) {
  struct Case { std::int32_t draw; std::int32_t moving_left; std::int32_t x; };
  // Draw 50 starts a projectile at -40 moving right, and draw 51 starts one at 360 moving left.
  // The callback adds 1 or 10 by side, so a single total checks both the side and that it ran
  // exactly once.
  for (const Case c : {Case{50, 0, -40}, Case{51, 1, 360}}) {
    BossFight f = fight_on_floor(2, 40);
    core::set_game_rng_state(state_drawing(100, c.draw));
    int logged = 0;
    step_boss_fight(f, {}, {false, [&](bool from_right) { logged += from_right ? 10 : 1; }});
    const L2Projectile& shot = f.l2.projectiles[0];
    EXPECT_EQ(ProjectileState::Flying, shot.state);
    EXPECT_EQ(c.moving_left, shot.moving_left);
    EXPECT_EQ(c.x, shot.x);  // a projectile that starts does not move on that tick
    EXPECT_EQ(c.moving_left ? 10 : 1, logged);
    EXPECT_GE(f.l2.spawn_cooldown, 30);
    EXPECT_EQ(ProjectileState::Free, f.l2.projectiles[1].state);  // one start a tick
  }
}

TEST(L2Boss, FirstProjectileStartsOnTheDropsLastTick) {
  core::reset_game_rng();
  BossFight f = make_boss_fight(2, 3, 0);
  // Frames 0 to 41 cover the 42-tick drop. With the generator reset, the first projectile starts
  // only on frame 41.
  for (int frame = 0; frame <= 41; ++frame) {
    step_boss_fight(f, {});
    EXPECT_EQ(frame == 41, f.l2.projectiles[0].state == ProjectileState::Flying) << frame;
  }
}

TEST(L2Boss, ClubAtTheBodyScoresThenPushesBackAndKills) {
  // At x 124 the club reaches the T-Rex's body.
  BossFight f = fight_on_floor(2, 124);
  f.player.attack_ticks = 1;
  step_boss_fight(f, {});
  // The hit sets the hit event, moves jaw and arm to 1, and pushes the player from 124 back to 104
  // into a death.
  EXPECT_TRUE(f.l2.hit_event);
  EXPECT_EQ(1, f.l2.jaw);
  EXPECT_EQ(1, f.l2.arm);
  EXPECT_EQ(104, f.player.x);
  EXPECT_EQ(1, f.player.dying);
  EXPECT_GT(f.player.death_step, 0);
  // take_hit_event reports the event once and clears it.
  EXPECT_TRUE(take_hit_event(f));
  EXPECT_FALSE(take_hit_event(f));
}

TEST(L2Boss, ProjectilesKillKnockOrPassByHeight) {
  struct Case {
    const char* what;
    std::int32_t player_y;
    bool facing_left;
    std::int32_t attack_ticks;
    std::int32_t shot_x;
    ProjectileState after;
    bool dies;
  };
  const Case cases[] = {
      {"standing in its path", 166, false, 0, 56, ProjectileState::Flying, true},
      {"above it", 150, false, 0, 56, ProjectileState::Flying, false},
      {"clubbing it right", 166, false, 1, 84, ProjectileState::Knocked, false},
      {"clubbing it left", 166, true, 1, 44, ProjectileState::Knocked, false},
      {"clubbing while rising above 134", 130, false, 1, 84, ProjectileState::Flying, false},
  };
  for (const Case& c : cases) {
    BossFight f = fight_on_floor(2, 60);
    f.player.y = c.player_y;
    // An airborne player needs a nonzero jump_tick to count as jumping.
    f.player.jump_tick = c.player_y < kArenaFloorY ? 5 : 0;
    f.player.facing_left = c.facing_left;
    // A cooldown of 20 keeps a new projectile from starting during the tick.
    f.l2.spawn_cooldown = 20;
    L2Projectile& shot = f.l2.projectiles[0];
    shot.state = ProjectileState::Flying;
    shot.moving_left = 1;
    // The projectile flies left and is placed 4 pixels right of shot_x, the place the case's
    // expectation refers to. A player at 166 in its path dies and one at 150 clears it. A swing
    // facing it on the floor knocks it back, but a swing at y 130 does not.
    shot.x = c.shot_x + 4;
    // The club test reads attack_ticks after the player's step: hold a swing that started last tick.
    f.player.attack_ticks = c.attack_ticks == 1 ? 2 : 0;
    step_boss_fight(f, {});
    EXPECT_EQ(c.after, shot.state) << c.what;
    EXPECT_EQ(c.dies, f.player.dying == 1) << c.what;
  }
}

TEST(L2Boss, KnockedProjectileFliesSixteenAndNeverKills) {
  BossFight f = fight_on_floor(2, 60);
  f.l2.spawn_cooldown = 20;
  L2Projectile& shot = f.l2.projectiles[0];
  shot.state = ProjectileState::Knocked;
  shot.x = 60;
  // A knocked projectile moves 16 to the right each tick and passes the player at 60 without
  // killing.
  for (int i = 1; i <= 3; ++i) {
    step_boss_fight(f, {});
    EXPECT_EQ(60 + 16 * i, shot.x);
  }
  EXPECT_EQ(0, f.player.dying);
}

TEST(L2Boss, LastJawCycleDarkens272AndTheNextTickWins) {
  BossFight f = fight_on_floor(2, 40);
  // With the bar ending at 273 and the jaw at 1, the next tick opens the jaw to 2 and the one
  // after closes the cycle and darkens 272. settle_boss_tick reports the win only on the third
  // tick, when given 272.
  f.l2.health_bar_end = 273;
  f.l2.jaw = 1;
  f.l2.spawn_cooldown = 50;
  step_boss_fight(f, {});
  EXPECT_FALSE(settle_boss_tick(f, 273));  // jaw 2
  step_boss_fight(f, {});
  EXPECT_FALSE(settle_boss_tick(f, 273));  // jaw 3: the column goes
  EXPECT_EQ(272, f.l2.health_bar_end);
  EXPECT_EQ(std::vector<std::int32_t>{272}, f.dark_columns);
  step_boss_fight(f, {});
  EXPECT_TRUE(settle_boss_tick(f, 272));
  // The stomp timer has gone from a fresh fight's 40 to 43 over the three ticks.
  EXPECT_EQ("jaw 0, arm 0, stomp timer 43, won", describe(f));
}

TEST(L4Boss, RunsTurnsAtTheRightWallAndStandsTwoTicks) {
  L4BossState b;
  std::vector<std::int32_t> xs;
  ArenaPlayer p = make_arena_player(4, 3, 0);
  for (int i = 0; i < 19; ++i) {
    // The boss runs with no input and does not depend on the player. At index 14 it is at 270; it
    // turns at the wall to 240, stands there two more ticks, then runs left 6 a tick.
    step_l4_boss(b, p, false, false, false, false);
    xs.push_back(b.x);
  }
  EXPECT_EQ(270, xs[14]);
  EXPECT_EQ(240, xs[15]);
  EXPECT_EQ(1, b.running_left);
  EXPECT_EQ(240, xs[16]);
  EXPECT_EQ(240, xs[17]);
  EXPECT_EQ(234, xs[18]);
}

TEST(L4Boss, SpringboardLiftsFifteenFourTimesOverALongJump) {
  BossFight f = fight_on_floor(4, 150);
  // With the boss far away, the player at 150 stands on the springboard and is launched on this
  // tick.
  f.l4.x = 0;  // far away, running right
  step_boss_fight(f, {});
  EXPECT_EQ(1, f.l4.spring);
  // jump_length 40 makes the jump long. Each of the next three ticks lifts the player at least 15,
  // after which the spring rests and the launch sound is not raised again.
  EXPECT_EQ(40, f.player.jump_length);
  EXPECT_TRUE(f.player.launch_sound);
  std::int32_t y = f.player.y;
  f.player.launch_sound = false;
  for (int i = 0; i < 3; ++i) {
    step_boss_fight(f, {});
    EXPECT_LE(f.player.y, y - 15) << i;
    y = f.player.y;
  }
  EXPECT_EQ(0, f.l4.spring);
  EXPECT_FALSE(f.player.launch_sound);
}

TEST(L4Boss, OnlyASwingFromBehindCounts) {
  struct Case { const char* what; std::int32_t x; bool facing_left; bool hits; };
  // The boss at 200 running right: behind is 90 < x < 145 facing right.
  const Case cases[] = {
      {"behind", 120, false, true},
      {"behind, facing away", 120, true, false},
      {"in front", 260, true, false},
  };
  for (const Case& c : cases) {
    BossFight f = fight_on_floor(4, c.x);
    // The boss starts at 194, six short of the 200 the case table assumes.
    f.l4.x = 194;
    f.player.facing_left = c.facing_left;
    f.player.attack_ticks = 0;
    step_boss_fight(f, {false, false, false, true});
    EXPECT_EQ(c.hits, f.l4.hit_event) << c.what;
    // Each hit takes 2 from the boss's health of 317.
    EXPECT_EQ(c.hits ? 315 : 317, boss_health(f)) << c.what;
  }
}

TEST(L4Boss, HitAt273DarkensOnly273ThenRidesOff) {
  BossFight f = fight_on_floor(4, 120);
  f.l4.x = 194;
  // With the bar ending at 273, the hit darkens only column 273, leaves health at 272 and starts
  // the victory.
  f.l4.health_bar_end = 273;
  step_boss_fight(f, {false, false, false, true});
  EXPECT_EQ(272, boss_health(f));
  EXPECT_EQ(1, f.l4.victory);
  EXPECT_FALSE(settle_boss_tick(f, 273));
  EXPECT_EQ(std::vector<std::int32_t>{273}, f.dark_columns);
  const std::int32_t x = f.player.x;
  int ticks = 0;
  while (f.l4.victory != 100) {
    // The controls stay held while victory counts up to 100, to show they are ignored. The boss
    // leaves past x 360 and the player ends at y 119.
    step_boss_fight(f, {true, false, true, true});
    ASSERT_LT(++ticks, 300);
    if (f.l4.victory == 1) {
      EXPECT_EQ(x, f.player.x);  // the controls have no effect
    }
  }
  EXPECT_GT(f.l4.x, 360);
  EXPECT_EQ(119, f.player.y);
  EXPECT_TRUE(settle_boss_tick(f, 272));
}

TEST(L6Boss, PunchFramesTakeFiveTicksOrTenWithSmoothMotion) {
  // Smooth motion doubles each punch frame's ticks, so going from frame 16 to 21 takes 5 ticks, or
  // 10 with smooth motion.
  for (const bool smooth : {false, true}) {
    L6BossState b;
    ArenaPlayer p = make_arena_player(6, 3, 0);
    int punch_ticks = 0;
    step_l6_boss(b, p, false, false, false, false, smooth);
    EXPECT_EQ(16, b.frame);
    while (b.frame != 21) {
      ++punch_ticks;
      step_l6_boss(b, p, false, false, false, false, smooth);
      ASSERT_LT(punch_ticks, 40);
    }
    EXPECT_EQ(smooth ? 10 : 5, punch_ticks);
  }
}

TEST(L6Boss, PunchKillsInItsZones) {
  struct Case { std::int32_t frame_before; std::int32_t x; std::int32_t y; bool dies; };
  // frame_before is the frame before the tick's advance, so each case is judged on the next frame.
  const Case cases[] = {
      {16, 110, 166, true},   // frame 17 through the launch pad, any height
      {16, 110, 10, true},
      {16, 150, 30, true},    // frame 17 high in the middle
      {16, 150, 166, false},
      {17, 100, 125, true},   // frame 18 across the middle
      {17, 100, 166, false},
      {20, 110, 166, false},  // no punch
  };
  for (const Case& c : cases) {
    BossFight f = fight_on_floor(6, c.x);
    f.player.y = c.y;
    f.l6.frame = c.frame_before;
    step_boss_fight(f, {});
    EXPECT_EQ(c.dies, f.player.death_step > 0) << c.frame_before << " " << c.x << "," << c.y;
  }
}

TEST(L6Boss, SwingHighAtTheRightHitsUnlessPunching) {
  // Frame 20 advances to 21, which does not punch, so the high swing hits and the frame becomes
  // 19. Frame 17 advances to 18, a punch, so the swing misses and the frame stays 18.
  for (const std::int32_t before : {20, 17}) {
    BossFight f = fight_on_floor(6, 183);
    f.player.y = 49;
    f.player.jump_tick = 10;
    f.player.attack_ticks = 1;
    f.l6.frame = before;
    step_boss_fight(f, {});
    const bool hit = before == 20;  // the frame after the advance is 21, not 18
    EXPECT_EQ(hit, f.l6.hit_event) << before;
    EXPECT_EQ(hit ? 19 : 18, f.l6.frame);
  }
}

TEST(L6Boss, FrameHolds19ThreeTicksAfterAHitAndWinsAt272) {
  BossFight f = fight_on_floor(6, 183);
  f.player.y = 49;
  f.player.jump_tick = 10;
  f.player.attack_ticks = 1;
  f.l6.frame = 25;
  f.l6.health_bar_end = 273;
  step_boss_fight(f, {});
  EXPECT_EQ(272, boss_health(f));
  EXPECT_EQ(1, f.l6.victory);
  // Unlike the T-Rex, the Giant's settle reports the win on the same tick as the hit, given 273.
  EXPECT_TRUE(settle_boss_tick(f, 273));
  EXPECT_EQ(std::vector<std::int32_t>{273}, f.dark_columns);
  std::vector<std::int32_t> frames;
  for (int i = 0; i < 3; ++i) {
    step_boss_fight(f, {});
    frames.push_back(f.l6.frame);
    settle_boss_tick(f, boss_health(f));
  }
  EXPECT_EQ((std::vector<std::int32_t>{19, 19, 20}), frames);
}

TEST(BossFight, FreshFightsDescribeThemselves) {
  EXPECT_EQ("jaw 0, arm 0, stomp timer 40", describe(make_boss_fight(2, 3, 0)));
  EXPECT_EQ("at (180, 136), stun 0, spring 0, victory 0", describe(make_boss_fight(4, 3, 0)));
  EXPECT_EQ("frame 15, punch 0, hit reaction 0, victory 0", describe(make_boss_fight(6, 3, 0)));
  // Level 7's fight describes itself like level 6's. All three bosses start with health 317.
  EXPECT_EQ("frame 15, punch 0, hit reaction 0, victory 0", describe(make_boss_fight(7, 3, 0)));
  for (const std::int32_t level : {2, 4, 6}) EXPECT_EQ(317, boss_health(make_boss_fight(level, 3, 0)));
}

TEST(BossFight, DarkColumnsAreRecordedInOrderWhateverTheirPlace) {
  BossFight f = make_boss_fight(6, 3, 0);
  // darken_health_column records every column in call order, including ones off the bar such as -1
  // and 320.
  for (const std::int32_t column : {320, -1, 300}) f.darken_health_column(column);
  EXPECT_EQ((std::vector<std::int32_t>{320, -1, 300}), f.dark_columns);
}

}  // namespace
}  // namespace vardoke::systems
