/*
 * Tests update_entities one tick at a time on a lone entity, pinning each type's behaviour to
 * exact positions, frames and counters. Many types keep a clock in hits, branch on the frame
 * counter's parity or draw from the shared game generator. Tests that draw seed the generator and
 * peek the next value, so their expected numbers follow from the same draws.
 */
#include "systems/entity_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/game_rng.h"
#include "systems/entity_update_tables.h"
#include "systems/rules_fixture.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using testing::entity;

// Steps one entity alone at the given frame counter with the player at (px, py).
void step(Entity& e, std::int32_t frame_counter, std::int32_t px = 100, std::int32_t py = 100) {
  // update_entities takes the whole list, so the entity is copied in and then copied back out.
  std::vector<Entity> list = {e};
  EntityUpdateContext c;
  c.player_x = px;
  c.player_y = py;
  c.frame_counter = frame_counter;
  update_entities(list, c);
  e = list[0];
}

// The value the next draw of the generator will give.
std::int32_t peek_draw() {
  // Drawing from a copy leaves the shared state alone, so the next real draw returns this same
  // value.
  std::uint32_t copy = core::game_rng_state();
  return core::lcg_draw(copy);
}

TEST(EntityUpdate, BreakablesShowTheirHitsAndVanishAtZero) {
  struct Row {
    int type;
    std::int32_t hits, frame;
  };
  // Frames step on from the full-strength frame as hits drop: type 4 shows 143, 144 and 145 for 3,
  // 2 and 1 hits, while type 28 jumps from 116 to 125.
  const Row rows[] = {{3, 2, 125}, {3, 1, 126}, {4, 3, 143}, {4, 2, 144}, {4, 1, 145}, {28, 2, 116}, {28, 1, 125}};
  for (const Row& row : rows) {
    Entity e = entity(row.type, 10, 10);
    e.hits = row.hits;
    e.visible = 0;
    step(e, 1);
    EXPECT_EQ(e.frame, row.frame) << row.type << "/" << row.hits;
    EXPECT_EQ(e.visible, 1);
    EXPECT_EQ(e.active, 1);
  }
  for (int type : {3, 4, 28}) {
    Entity e = entity(type, 10, 10);
    e.hits = 0;
    step(e, 1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.visible, 0);
  }
}

TEST(EntityUpdate, AncestorGhostClock) {
  struct Row {
    std::int32_t t;
    bool visible;
    std::int32_t frame, dx, dy;
  };
  // hits is the ghost's clock and stops at 70. The ghost is hidden before 16 and at 70, fades in
  // from 85 to 88 every two ticks and fades out from 65. From 21 to 64 it moves one pixel by t mod
  // 4: 0 right, 1 down, 2 left, 3 up.
  const Row rows[] = {
      {0, false, 0, 0, 0},   {15, false, 0, 0, 0}, {16, true, 85, 0, 0}, {18, true, 86, 0, 0},
      {20, true, 87, 0, 0},  {24, true, 88, 1, 0}, {22, true, 88, -1, 0}, {23, true, 88, 0, -1},
      {64, true, 88, 1, 0},  {65, true, 87, 0, 0}, {67, true, 86, 0, 0}, {69, true, 85, 0, 0},
      {70, false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    Entity e = entity(5, 50, 60);
    e.hits = row.t;
    e.visible = 0;
    step(e, 1);
    EXPECT_EQ(e.visible != 0, row.visible) << row.t;
    if (row.visible) { EXPECT_EQ(e.frame, row.frame) << row.t; }
    EXPECT_EQ(e.x - 50, row.dx) << row.t;
    EXPECT_EQ(e.y - 60, row.dy) << row.t;
    EXPECT_EQ(e.hits, row.t < 70 ? row.t + 1 : 70);
  }
}

TEST(EntityUpdate, AncestorGhostHidesAPowerUpWhenItStartsCircling) {
  core::set_game_rng_state(12345);
  // At t 21, the first circling tick, the ghost stores draw % 6 in flags as its hidden power-up.
  const std::int32_t expected = peek_draw() % 6;
  Entity e = entity(5, 50, 60);
  e.hits = 21;
  step(e, 1);
  EXPECT_EQ(e.flags, static_cast<std::uint32_t>(expected));
  EXPECT_EQ(e.y, 61);  // 21 mod 4 = 1: down
}

TEST(EntityUpdate, RevealedPowerUpRisesAndWaits) {
  Entity e = entity(5, 50, 60);
  // Bit 0x80 marks a reveal in progress over power-up 4, and it clears once the reveal is done.
  e.flags = 0x80u | 4u;
  e.hits = 65;
  e.reveal_dy = -20;
  e.reveal_y = 70;
  int ticks = 0;
  while (!e.reveal_done && ticks < 20) {
    step(e, ticks, 123);
    ++ticks;
    EXPECT_EQ(e.frame, 131);
    EXPECT_EQ(e.x, 123);
  }
  EXPECT_EQ(ticks, 10);  // dy -20, -16, ..., 16
  EXPECT_EQ(e.flags, 4u);
  // dy gains 4 before each move, so the moves run from -16 to 20 and add up to 20.
  EXPECT_EQ(e.y, 70 + (-16 - 12 - 8 - 4 + 0 + 4 + 8 + 12 + 16 + 20));
}

TEST(EntityUpdate, FishPeaksAtSpeedOneAndVanishesAfterSpeedTwenty) {
  Entity e = entity(9, 80, 220);
  e.param_c = 16;
  e.visible = 0;
  int rising = 0;
  while (e.state == 0 && rising < 50) {
    step(e, rising);
    ++rising;
    if (e.y < 200) { EXPECT_EQ(e.visible, 1); }
  }
  // Rising adds the speeds 16 down to 1, which is 136 pixels over 16 ticks, and stops at speed 0.
  EXPECT_EQ(rising, 16);
  EXPECT_EQ(e.y, 220 - 136);
  EXPECT_EQ(e.param_c, 0);
  EXPECT_EQ(e.frame, 83);
  int falling = 0;
  while (e.state == 1 && falling < 50) {
    step(e, falling);
    ++falling;
    if (e.state == 1) { EXPECT_EQ(e.frame, 84); }
  }
  EXPECT_EQ(falling, 20);  // speeds 0..19
  // At speed 20 the fish is reset to y 220 and hidden, rather than left where the fall took it.
  EXPECT_EQ(e.y, 220);
  EXPECT_EQ(e.visible, 0);
  EXPECT_EQ(e.param_c, 20);
  EXPECT_EQ(e.x, 80);  // the fish comes back where it was
}

// A forged save's speeds, far beyond any the rules give: the jumper rises or falls one step less each
// tick without its height ever wrapping past 32 bits.
TEST(EntityUpdate, AJumperWithAForgedSpeedNeverWrapsItsHeight) {
  for (const auto& [state, speed] : {std::pair{0, 1 << 29}, {0, 2147483647}, {1, -(1 << 29)}, {1, -2147483647 - 1}}) {
    Entity e = entity(9, 80, state == 0 ? -(1 << 29) : (1 << 29));
    e.state = state;
    e.param_c = speed;
    for (int tick = 0; tick < 70000 && e.state == state; ++tick) {
      step(e, tick);
      ASSERT_LE(std::abs(static_cast<std::int64_t>(e.y)), (1 << 30) + (1 << 16)) << speed << " at tick " << tick;
    }
    EXPECT_NE(e.state, state) << speed;
  }
}

TEST(EntityUpdate, LevelSevenChimpReentersInsideItsRange) {
  Entity e = entity(36, 80, 150);
  e.state = 1;
  e.param_c = 19;
  e.range_lo = 50;
  e.range_hi = 150;
  core::set_game_rng_state(99);
  const std::int32_t draw = peek_draw();
  step(e, 1);
  // Reentry puts x at range_lo + draw % (range_hi - range_lo) and y at 220.
  EXPECT_EQ(e.x, 50 + draw % 100);
  EXPECT_EQ(e.y, 220);

  e.state = 1;
  e.param_c = 19;
  e.range_hi = 50;  // no positive range: anywhere in 0..209
  const std::int32_t next = peek_draw();
  step(e, 1);
  EXPECT_EQ(e.x, next % 210);
}

TEST(EntityUpdate, JumpingFishSwimsSideways) {
  Entity e = entity(31, 80, 220);
  e.param_c = 16;
  e.dir = 1;
  step(e, 1);
  // Swimming moves 3 pixels a tick in dir's direction, showing frame 57 going right and 56 going
  // left.
  EXPECT_EQ(e.x, 83);
  EXPECT_EQ(e.frame, 57);
  e.dir = 0;
  e.state = 1;
  step(e, 1);
  EXPECT_EQ(e.x, 80);
  EXPECT_EQ(e.frame, 56);
  e.param_c = 19;
  const std::int32_t draw = peek_draw();
  step(e, 1);
  EXPECT_EQ(e.x, draw % 210);
}

TEST(EntityUpdate, ChimpThrowsAStoneThatFliesLeft) {
  Entity e = entity(14, 200, 90);
  step(e, 1);
  EXPECT_EQ(e.state, 1);
  EXPECT_EQ(e.frame, 93);
  step(e, 1);
  EXPECT_EQ(e.state, 2);
  EXPECT_EQ(e.frame, 92);
  step(e, 1);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.param_e, 1);
  // The stone starts 12 left of and 18 below the chimp, at (188, 108), and flies 12 pixels left
  // each tick.
  EXPECT_EQ(e.param_f, 188);
  EXPECT_EQ(e.param_g, 108);
  step(e, 1);
  EXPECT_EQ(e.state, 0);  // waits while the stone flies
  EXPECT_EQ(e.param_f, 176);
  int ticks = 0;
  while (e.param_e != 0 && ticks < 100) {
    step(e, 1);
    ++ticks;
  }
  // The stone lasts until it is past x -70.
  EXPECT_LT(e.param_f, -70);
  e.state = 3;  // struck: runs off to the right and is gone
  e.x = 305;
  step(e, 1);
  // A struck chimp at x 305 shows frame 94, moves to state 4 on the next tick and is deactivated
  // on the tick after.
  EXPECT_EQ(e.state, 3);
  EXPECT_EQ(e.frame, 94);
  step(e, 1);
  EXPECT_EQ(e.state, 4);
  step(e, 1);
  EXPECT_EQ(e.active, 0);
}

TEST(EntityUpdate, LevelFiveChimpThrowsOnceAFiveTickCycle) {
  Entity e = entity(32, 200, 90);
  step(e, 1);
  EXPECT_EQ(e.state, 1);
  step(e, 1);
  EXPECT_EQ(e.param_e, 1);
  // aux is 5 at the throw and returns to 0 one tick after the state is back at 0.
  EXPECT_EQ(e.aux, 5);
  const std::int32_t states[] = {3, 4, 5, 0};
  for (std::int32_t expected : states) {
    step(e, 1);
    EXPECT_EQ(e.state, expected);
  }
  step(e, 1);
  EXPECT_EQ(e.aux, 0);
  e.state = 8;
  step(e, 1);
  EXPECT_EQ(e.active, 0);
}

TEST(EntityUpdate, BirdFliesItsPassesAndIsKnockedBack) {
  Entity e = entity(15, 0, 0);
  e.base_frame = 40;
  e.path_y[1] = 70;
  e.visible = 0;
  step(e, 1, 220);
  EXPECT_EQ(e.state, 0);  // the player is too far right
  step(e, 1, 219);
  EXPECT_EQ(e.state, 1);
  // On starting, the bird moves to x 355 with path_index 1 and flies at path_y[1], which is 70.
  EXPECT_EQ(e.x, 355);
  EXPECT_EQ(e.path_index, 1);
  // Eight ticks of 8 pixels left, each showing base_frame plus its table step.
  for (std::size_t i = 0; i < 8; ++i) {
    step(e, 1);
    EXPECT_EQ(e.frame, 40 + kBirdFrameSteps[i]);
    EXPECT_EQ(e.y, 70);
  }
  EXPECT_EQ(e.x, 355 - 64);
  e.state = 2;
  e.path_step = 0;
  for (int i = 0; i < 6; ++i) step(e, 1);
  EXPECT_EQ(e.state, 1);
  // Six ticks in state 2 carry the bird 180 pixels right and return it to state 1.
  EXPECT_EQ(e.x, 355 - 64 + 180);
  e.x = -35;  // -43 - 8 < -50: leaves
  step(e, 1);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.visible, 0);
}

TEST(EntityUpdate, PlatformMovesBetweenItsLimits) {
  Entity e = entity(16, 0, 0);
  e.param_a = 40;
  e.param_b = 46;
  e.param_d = 42;
  e.dir = 1;
  e.speed = 2;
  // The first tick places y at param_d, 42. The direction flips only after y passes a limit, so y
  // reaches 48 above 46 and 38 below 40.
  const std::int32_t ys[] = {42, 44, 46, 48, 46, 44, 42, 40, 38, 40};
  for (std::int32_t y : ys) {
    step(e, 1);
    EXPECT_EQ(e.y, y);
  }
}

TEST(EntityUpdate, FireFlickersOnEvenTicks) {
  Entity e = entity(19, 0, 0);
  e.base_frame = 25;
  step(e, 1);
  EXPECT_EQ(e.frame, 25);
  step(e, 2);
  EXPECT_EQ(e.frame, 26);
  EXPECT_EQ(e.counter, 2);
}

TEST(EntityUpdate, CaveSpiderPosesByItsClock) {
  for (std::int32_t t = 0; t <= 17; ++t) {
    Entity e = entity(22, 0, 0);
    e.hits = t;
    step(e, 1);
    // The clock runs from 0 to 17 and then wraps to 0. Ticks 1, 5 and 6 give the near pose, and 2
    // to 4 give the far pose, each with its own aux and aux_h.
    const bool near = t == 1 || t == 5 || t == 6;
    const bool far = t >= 2 && t <= 4;
    EXPECT_EQ(e.frame, near ? 119 : far ? 120 : 118) << t;
    EXPECT_EQ(e.aux_h, near ? 45 : far ? 64 : 0) << t;
    EXPECT_EQ(e.aux, near ? 10 : far ? 16 : 0) << t;
    EXPECT_EQ(e.hits, t < 17 ? t + 1 : 0);
  }
}

TEST(EntityUpdate, CaveBatDriftsInsideItsCave) {
  Entity e = entity(23, 100, 150);
  e.param_a = 40;
  e.param_b = 192;
  e.base_frame = 121;
  core::set_game_rng_state(5);
  std::uint32_t copy = core::game_rng_state();
  // Draw order is dy first and then dx, giving dy in -3..3 and dx in -5..5.
  const std::int32_t dy = core::lcg_draw(copy) % 7 - 3;
  const std::int32_t dx = core::lcg_draw(copy) % 11 - 5;
  step(e, 2);
  EXPECT_EQ(e.x, 100 + dx);
  // A y that would go below 140 on screen is not kept; it is set to 130 instead.
  EXPECT_EQ(e.y, 150 + dy > 140 ? 130 : 150 + dy);
  EXPECT_EQ(e.frame, 122);
  step(e, 3);
  EXPECT_EQ(e.frame, 122);  // odd ticks keep the wing

  Entity narrow = entity(23, 100, 100);
  narrow.param_a = 40;
  narrow.param_b = 60;  // a cave 68 px wide: the limits cross and the right one wins
  step(narrow, 1);
  EXPECT_EQ(narrow.x, 30);

  Entity collected = entity(23, 100, 100);
  collected.flags = 2;
  step(collected, 2);
  EXPECT_EQ(collected.x, 100);
}

TEST(EntityUpdate, AnimatedFoodPhases) {
  Entity e = entity(24, 0, 0);
  e.base_frame = 0;
  e.hits = 14;
  step(e, 1);  // hits 15
  // Phases map to frames as 0: 94, 1: 84, 2: 83, 3: 84, and the phase is kept in base_frame.
  EXPECT_EQ(e.base_frame, 1);
  EXPECT_EQ(e.frame, 84);
  step(e, 2);  // hits stay 15 on an even tick: phase 1 again
  EXPECT_EQ(e.base_frame, 1);
  step(e, 3);
  EXPECT_EQ(e.base_frame, 2);
  EXPECT_EQ(e.frame, 83);
  e.hits = 29;
  step(e, 1);
  EXPECT_EQ(e.base_frame, 3);
  EXPECT_EQ(e.frame, 84);
  step(e, 3);
  EXPECT_EQ(e.base_frame, 0);
  EXPECT_EQ(e.frame, 94);
  e.hits = 44;
  step(e, 1);
  EXPECT_EQ(e.hits, 14);

  Entity odd = entity(24, 0, 0);
  odd.base_frame = 7;  // phase taken modulo 4: 3, then 0
  step(odd, 2);
  EXPECT_EQ(odd.base_frame, 0);
  EXPECT_EQ(odd.frame, 94);
  odd.base_frame = -3;  // modulo 4 is 1, becoming 2
  step(odd, 2);
  EXPECT_EQ(odd.frame, 83);
}

TEST(EntityUpdate, SnakeBitesAndDrawsItsSecondPart) {
  struct Row {
    std::int32_t hits_before, frame;
  };
  // The frame follows the clock before the tick: 10 gives 151, 11 to 18 give 152, 19 gives 151,
  // and any other value gives 150.
  const Row rows[] = {{9, 150}, {10, 151}, {11, 152}, {18, 152}, {19, 151}, {20, 150}, {39, 150}};
  for (const Row& row : rows) {
    Entity e = entity(29, 60, 120);
    e.hits = row.hits_before;
    step(e, 1);
    EXPECT_EQ(e.frame, row.frame) << row.hits_before;
  }
  Entity e = entity(29, 60, 120);
  e.hits = 39;
  step(e, 1);
  // At 39 the clock wraps to 0, and the second part is placed at (x + 16, y + 20) with frame 149.
  EXPECT_EQ(e.hits, 0);
  EXPECT_EQ(e.second_frame, 149);
  EXPECT_EQ(e.second_x2, 76);
  EXPECT_EQ(e.second_y2, 140);
  step(e, 2);
  EXPECT_EQ(e.hits, 0);
}

TEST(EntityUpdate, DroppingShotAimsAtThePlayer) {
  Entity e = entity(30, 150, 40);
  e.home_x = 150;
  e.home_y = 40;
  // A player left of home_x gives state 1: the shot moves 2 left and 12 down each tick, and the
  // entity follows the shot.
  step(e, 1, 100);
  EXPECT_EQ(e.state, 1);
  EXPECT_EQ(e.shot_x, 148);
  EXPECT_EQ(e.shot_y, 52);
  EXPECT_EQ(e.frame, 147);
  EXPECT_EQ(e.shot_frame, 146);
  EXPECT_EQ(e.x, 148);
  EXPECT_EQ(e.y, 52);
  for (int i = 0; i < 3; ++i) step(e, 1, 100);
  EXPECT_EQ(e.shot_frame, 145);  // below home + 30
  int ticks = 0;
  while (e.state != 0 && ticks < 100) {
    step(e, 1, 100);
    ++ticks;
  }
  // The shot falls until it is past y 200, and then the state returns to 0.
  EXPECT_GT(e.shot_y, 200);

  Entity down = entity(30, 150, 40);
  down.home_x = 150;
  down.home_y = 40;
  step(down, 1, 150);
  // A player at x 150 gives state 2 with shot_x 155, and a player at 181 gives state 3 with shot_x
  // 164.
  EXPECT_EQ(down.state, 2);
  EXPECT_EQ(down.shot_x, 155);
  EXPECT_EQ(down.frame, 153);
  Entity right = down;
  right.state = 0;
  step(right, 1, 181);
  EXPECT_EQ(right.state, 3);
  EXPECT_EQ(right.shot_x, 164);
}

TEST(EntityUpdate, PteriyakiAnimatesAndMovesItsParts) {
  Entity e = entity(35, 100, 159);
  e.range_lo = 20;
  e.range_hi = 220;
  e.second_target_x = 70;
  step(e, 2);
  EXPECT_EQ(e.frame, 55);
  EXPECT_EQ(e.second_frame, 76);
  // On an even tick second_x takes second_target_x, and the second part sits at y 165.
  EXPECT_EQ(e.second_x, 70);
  EXPECT_EQ(e.second_y, 165);
  EXPECT_EQ(e.anim_b_step, 0);
  for (int i = 0; i < 3; ++i) step(e, 1);
  EXPECT_EQ(e.anim_b, 57);
  EXPECT_EQ(e.anim_a, 78);
  step(e, 2);
  EXPECT_EQ(e.frame, 56);
  EXPECT_EQ(e.second_frame, 77);

  e.anim_b = 61;
  e.anim_b_step = 2;
  e.anim_a = 81;
  e.anim_a_step = 2;
  std::uint32_t copy = core::game_rng_state();
  // When both animations pass their last frames they restart at 56 and 77. x and the second target
  // are then redrawn as 20 + draw % 200 across the range.
  const std::int32_t x = 20 + core::lcg_draw(copy) % 200;
  const std::int32_t target = 20 + core::lcg_draw(copy) % 200;
  step(e, 1);
  EXPECT_EQ(e.anim_b, 56);
  EXPECT_EQ(e.x, x);
  EXPECT_EQ(e.anim_a, 77);
  EXPECT_EQ(e.second_target_x, target);
}

TEST(EntityUpdate, SceneryNeverMoves) {
  // Types with no behaviour here, 40 and 200 among them, keep their position, frame and
  // visibility.
  for (int type : {1, 2, 6, 7, 8, 17, 18, 20, 21, 25, 37, 40, 200}) {
    Entity e = entity(type, 0, 0);
    const Entity before = e;
    step(e, 2);
    EXPECT_EQ(e.x, before.x) << type;
    EXPECT_EQ(e.y, before.y) << type;
    EXPECT_EQ(e.frame, before.frame) << type;
    EXPECT_EQ(e.visible, before.visible) << type;
  }
}

TEST(EntityUpdate, InactiveEntitiesAreLeftAlone) {
  Entity e = entity(3, 0, 0);
  e.active = 0;
  // With hits 0 an active type 3 would vanish, but this inactive one stays visible.
  e.hits = 0;
  e.visible = 1;
  step(e, 1);
  EXPECT_EQ(e.visible, 1);
}

}  // namespace
}  // namespace vardoke::systems
