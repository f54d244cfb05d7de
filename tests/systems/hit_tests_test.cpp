/*
 * Tests the per-entity hit tests one case at a time, mostly through touch_one, which runs
 * run_hit_tests on a one-element list and copies the entity back. Tests can then check both the
 * HitResult and the entity's changed fields. Repeated touch_one calls on the same entity stand for
 * successive ticks, so blows add up; for example, an egg needs two clubs. Table tests put one
 * point inside each hazard and one outside it. Other tests cover club and axe blows, food and
 * score popups, climbing, cave doors and signs. WithCaveTable saves and restores the process-wide
 * cave width table for tests that write into it.
 */
#include <gtest/gtest.h>

#include "prepare/exe_install.h"
#include "systems/interactions.h"
#include "systems/rules_fixture.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using testing::entity;
using testing::monster;

// Only the position is set; every other probe field keeps the default from PlayerProbe's
// declaration, so tests switch on club, axe, facing or level themselves.
PlayerProbe probe_at(std::int32_t x, std::int32_t y) {
  PlayerProbe p;
  p.x = x;
  p.y = y;
  return p;
}

// run_hit_tests works on a list, so the entity is wrapped in a vector, and list[0] is written back
// afterwards. Without that write-back, checks such as egg.hits after a blow would see the
// untouched copy.
HitResult touch_one(Entity& e, const PlayerProbe& p) {
  std::vector<Entity> list = {e};
  HitResult r = run_hit_tests(list, p);
  e = list[0];
  return r;
}

// Keeps the process-wide cave widths and food scores as they were.
class WithCaveTable : public ::testing::Test {
 protected:
  // prepare::cave_widths is a global, so a write made by one test would still be there in later
  // tests unless TearDown puts the saved copy back.
  void SetUp() override { saved_ = prepare::cave_widths; }
  void TearDown() override { prepare::cave_widths = saved_; }
  std::array<std::int32_t, prepare::kCaveWidthSlots> saved_{};
};

// One hazard per row: an entity, a probe point expected to hurt, a probe point expected not to
// hurt, and the damage expected at the first point.
struct HazardRow {
  const char* name;
  Entity entity;
  std::int32_t px, py;     // inside the zone
  std::int32_t out_x, out_y;  // on an open edge, or otherwise outside
  // Expected damage at (px, py); the outside point is always expected to give 0.
  std::int32_t damage;
};

// Applies a setup function to a copy, so a table row can tweak one field inline; captureless
// lambdas convert to this plain function pointer.
Entity with(Entity e, void (*setup)(Entity&)) {
  setup(e);
  return e;
}

// Each row pins one edge of a zone. For example, the peak hurts at x 90 but not at x 79, and on
// the y side hurts at 80 but not at 73.
TEST(HitTests, HazardZones) {
  const HazardRow rows[] = {
      {"peak", entity(2, 100, 100), 90, 80, 79, 80, 1},
      {"peak y", entity(2, 100, 100), 90, 80, 90, 73, 1},
      {"rock", with(entity(4, 100, 100), [](Entity& e) { e.hits = 1; }), 100, 90, 100, 100, 10},
      {"fish", entity(9, 100, 100), 100, 100, 115, 100, 2},
      {"level 7 chimp", entity(36, 100, 100), 78, 124, 78, 125, 2},
      {"bird", with(entity(15, 100, 100), [](Entity& e) { e.state = 1; }), 95, 100, 110, 100, 2},
      {"fire", entity(19, 100, 100), 100, 150, 100, 80, 1},
      {"spider", with(entity(22, 100, 100), [](Entity& e) { e.aux_h = 45; }), 100, 140, 100, 161, 1},
      {"bat", entity(23, 100, 100), 90, 50, 100, 50, 1},
      {"animated food", with(entity(24, 100, 100), [](Entity& e) { e.base_frame = 2; }), 100, 100, 80, 100, 1},
      {"snake biting", with(entity(29, 100, 100), [](Entity& e) { e.hits = 15; }), 130, 130, 130, 100, 2},
      {"snake", with(entity(29, 100, 100), [](Entity& e) { e.hits = 5; }), 130, 100, 130, 130, 2},
      {"shot", with(entity(30, 0, 0), [](Entity& e) { e.shot_x = 100; e.shot_y = 100; }), 90, 90, 102, 90, 1},
      {"jumping fish left", entity(31, 100, 100), 70, 100, 107, 100, 2},
      {"jumping fish right", with(entity(31, 100, 100), [](Entity& e) { e.dir = 1; }), 110, 100, 70, 100, 2},
      {"walking monster", monster(10, 100, 100), 120, 100, 130, 100, 2},
      {"walking green dino", monster(13, 100, 100), 150, 100, 160, 100, 2},
      {"walking fuzz", monster(11, 100, 100), 110, 100, 120, 100, 2},
      {"walking L3B", monster(27, 100, 100), 100, 75, 125, 100, 2},
      {"walking L5B", monster(34, 100, 100), 140, 114, 149, 100, 2},
      {"walking L5A", monster(33, 100, 100), 120, 91, 100, 115, 2},
  };
  for (const HazardRow& row : rows) {
    Entity e = row.entity;
    EXPECT_EQ(touch_one(e, probe_at(row.px, row.py)).damage, row.damage) << row.name;
    // touch_one wrote the first call's changes back into e, so it is reset to keep the outside
    // probe independent of the inside one.
    e = row.entity;
    EXPECT_EQ(touch_one(e, probe_at(row.out_x, row.out_y)).damage, 0) << row.name << " outside";
  }
}

// Each row uses the same inside point as its HazardZones row but drops the setup that made it
// dangerous: hits, state, aux_h, base_frame, or visible, active or flags changed. The expected
// damage becomes 0.
TEST(HitTests, HazardsNeedTheirCondition) {
  struct Row {
    const char* name;
    Entity entity;
    std::int32_t px, py;
  };
  const Row rows[] = {
      {"broken rock", entity(4, 100, 100), 100, 90},
      {"bird not flying", entity(15, 100, 100), 95, 100},
      {"spider out of reach", entity(22, 100, 100), 100, 140},
      {"collected bat", with(entity(23, 100, 100), [](Entity& e) { e.flags = 2; }), 90, 50},
      {"harmless food", entity(24, 100, 100), 100, 100},
      {"invisible fish", with(entity(9, 100, 100), [](Entity& e) { e.visible = 0; }), 100, 100},
      {"idle monster", monster(10, 100, 100, 0), 120, 100},
      {"knocked monster", monster(10, 100, 100, 4), 120, 100},
      {"inactive peak", with(entity(2, 100, 100), [](Entity& e) { e.active = 0; }), 90, 80},
  };
  for (const Row& row : rows) {
    Entity e = row.entity;
    EXPECT_EQ(touch_one(e, probe_at(row.px, row.py)).damage, 0) << row.name;
  }
}

// Fish alone deals 2 and fire deals 1, and the one listed last decides (1, then 2). The rock's 10
// still survives a later fish, so a later, smaller value does not replace it.
TEST(HitTests, LargerDamageKeptAndSetOverwrites) {
  const Entity fish = entity(9, 100, 100);
  const Entity fire = entity(19, 100, 100);
  std::vector<Entity> fish_then_fire = {fish, fire};
  EXPECT_EQ(run_hit_tests(fish_then_fire, probe_at(100, 100)).damage, 1);
  std::vector<Entity> fire_then_fish = {fire, fish};
  EXPECT_EQ(run_hit_tests(fire_then_fish, probe_at(100, 100)).damage, 2);
  std::vector<Entity> rock_then_fish = {with(entity(4, 100, 110), [](Entity& e) { e.hits = 1; }), fish};
  EXPECT_EQ(run_hit_tests(rock_then_fish, probe_at(100, 100)).damage, 10);
}

// club 0 and 2 leave the egg at 2 hits and give no sound; only 1 lands a blow. A fresh egg each
// pass keeps the iterations apart.
TEST(HitTests, ClubHitsOnlyWhenTheCounterIsOne) {
  for (std::int32_t club : {0, 2, 1}) {
    Entity egg = entity(3, 130, 109);  // level 1: y - 9 is the player's y
    egg.hits = 2;
    PlayerProbe p = probe_at(100, 100);
    p.club = club;
    const HitResult r = touch_one(egg, p);
    EXPECT_EQ(egg.hits, club == 1 ? 1 : 2) << club;
    EXPECT_EQ(r.hit_sound, club == 1 ? 1 : 0);
  }
}

// With the club only, the first blow takes hits from 2 to 1 with no food. The second takes it to
// 0, hides and deactivates it, and gives food 1, score 50 and one popup at y 105 for the egg at y
// 109.
TEST(HitTests, EggNeedsTwoBlowsOrOneWithTheAxe) {
  Entity egg = entity(3, 130, 109);
  egg.hits = 2;
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  EXPECT_EQ(touch_one(egg, p).food, 0);
  const HitResult r = touch_one(egg, p);
  EXPECT_EQ(egg.hits, 0);
  EXPECT_EQ(egg.active, 0);
  EXPECT_EQ(egg.visible, 0);
  EXPECT_EQ(r.food, 1);
  EXPECT_EQ(r.score, 50);
  ASSERT_EQ(r.popups.size(), 1u);
  EXPECT_EQ(r.popups[0].y, 105);

  Entity axed = entity(3, 75, 113);  // levels 5 and 7: y - 13; facing left x < px < x + 30
  axed.hits = 2;
  p.axe = 1;
  p.level = 5;
  p.facing_left = 1;
  // With the axe, one touch is enough to break an egg that starts at 2 hits.
  EXPECT_EQ(touch_one(axed, p).food, 1);
  EXPECT_EQ(axed.active, 0);
}

// Axe blows take a rock from 3 hits to 1, then to 0. It gives no food and stays active at 0.
TEST(HitTests, RockBreaksInTwoAxeBlowsWithoutFood) {
  Entity rock = entity(4, 130, 102);
  rock.hits = 3;
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  p.axe = 1;
  touch_one(rock, p);
  EXPECT_EQ(rock.hits, 1);
  const HitResult r = touch_one(rock, p);
  EXPECT_EQ(rock.hits, 0);
  EXPECT_EQ(r.food, 0);
  EXPECT_EQ(rock.active, 1);  // the entity update removes it

  Entity far = entity(4, 141, 102);  // facing right: x - 40 < px
  far.hits = 3;
  p.axe = 0;
  // 141 - 40 = 101 is not below the player's x of 100, so no blow lands and hits stays 3.
  touch_one(far, p);
  EXPECT_EQ(far.hits, 3);
}

// A type 28 rock at x 60 is in reach facing left (60 < 100 < 110). One axe blow takes it from 2
// hits to 0, and unlike the type 4 rock it gives food 1 and score 50.
TEST(HitTests, LevelThreeRockGivesFoodWhenBroken) {
  Entity rock = entity(28, 60, 107);
  rock.hits = 2;
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  p.facing_left = 1;  // x < px < x + 50
  p.axe = 1;
  const HitResult r = touch_one(rock, p);
  EXPECT_EQ(rock.hits, 0);
  EXPECT_EQ(r.food, 1);
  EXPECT_EQ(r.score, 50);
}

// A clubbed walking monster moves to state 4, with dir taken from the player's facing. It deals no
// damage on that tick, while an unclubbed copy at the same spot deals 2.
TEST(HitTests, StruckMonsterIsKnockedBackAndDoesNotHurt) {
  Entity m = monster(10, 110, 100);
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  const HitResult r = touch_one(m, p);
  EXPECT_EQ(m.state, 4);
  EXPECT_EQ(m.dir, 1);  // the player faces right
  EXPECT_EQ(r.hit_sound, 1);
  EXPECT_EQ(r.damage, 0);

  Entity again = monster(10, 110, 100);
  p.club = 0;
  EXPECT_EQ(touch_one(again, p).damage, 2);
}

// With hits 30 and flags 3, a club sets the 0x80 bit (0x83), hits 65, reveal_dy -20 and reveal_y
// 110. A ghost at hits 20 keeps flags 0.
TEST(HitTests, ClubRevealsTheGhostsPowerUp) {
  Entity ghost = entity(5, 100, 100);
  ghost.hits = 30;
  ghost.flags = 3;
  PlayerProbe p = probe_at(110, 90);
  p.club = 1;
  touch_one(ghost, p);
  EXPECT_EQ(ghost.flags, 0x83u);
  EXPECT_EQ(ghost.hits, 65);
  EXPECT_EQ(ghost.reveal_dy, -20);
  EXPECT_EQ(ghost.reveal_y, 110);

  Entity early = entity(5, 100, 100);
  early.hits = 20;
  touch_one(early, p);
  EXPECT_EQ(early.flags, 0u);
}

// A club takes the hidden food from state 2 to state 1 and makes it visible. A later plain touch
// at x 140, inside 125..165 for x 105, takes it: food 1, score 100, and a popup at x 145.
TEST(HitTests, HiddenFoodShowsAfterItsBlowsAndIsTaken) {
  Entity food = entity(6, 105, 100);
  food.state = 2;
  food.visible = 0;
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  touch_one(food, p);
  EXPECT_EQ(food.state, 1);
  EXPECT_EQ(food.visible, 1);
  p.club = 0;
  p.x = 140;  // x + 20 < px < x + 60
  const HitResult r = touch_one(food, p);
  EXPECT_EQ(food.active, 0);
  EXPECT_EQ(r.food, 1);
  EXPECT_EQ(r.score, 100);
  ASSERT_EQ(r.popups.size(), 1u);
  EXPECT_EQ(r.popups[0].x, 145);
}

// The probe stays clubbing throughout. The chimp in state 6 goes to 7 and scores 100. The flying
// bird goes to state 2 and its path_step resets to 0.
TEST(HitTests, ChimpBirdAndBat) {
  PlayerProbe p = probe_at(100, 100);
  p.club = 1;
  Entity chimp = entity(32, 120, 100);
  chimp.state = 6;
  HitResult r = touch_one(chimp, p);
  EXPECT_EQ(chimp.state, 7);
  EXPECT_EQ(r.score, 100);

  Entity bird = entity(15, 140, 100);
  bird.state = 1;
  bird.path_step = 5;
  touch_one(bird, p);
  EXPECT_EQ(bird.state, 2);
  EXPECT_EQ(bird.path_step, 0);
  Entity behind = entity(15, 140, 100);
  behind.state = 1;
  p.facing_left = 1;  // birds are struck only facing right
  touch_one(behind, p);
  EXPECT_EQ(behind.state, 1);

  // facing_left is still 1 here, so the bat is struck whichever way the player faces. It sets flag
  // bit 2, goes inactive and scores 10 without hurting.
  Entity bat = entity(23, 80, 95);
  r = touch_one(bat, p);
  EXPECT_EQ(bat.flags & 2u, 2u);
  EXPECT_EQ(bat.active, 0);
  EXPECT_EQ(r.score, 10);
  EXPECT_EQ(r.damage, 0);
}

// Each monster is stunned (state 5) with state_count 10. A touch kills it (state 6) and gives one
// food and the type's score. A popup appears only for a nonzero score, so type 39 has none.
TEST(HitTests, StunnedMonsterIsKilledByTouch) {
  struct Row {
    int type;
    std::int32_t score;
  };
  const Row rows[] = {{10, 100}, {11, 500}, {12, 200}, {13, 500}, {26, 500}, {27, 100},
                      {33, 100}, {34, 500}, {38, 500}, {39, 0}};
  for (const Row& row : rows) {
    Entity m = monster(row.type, 100, 100, 5);
    m.state_count = 10;
    const HitResult r = touch_one(m, probe_at(105, 100));
    EXPECT_EQ(m.state, 6) << row.type;
    EXPECT_EQ(r.food, 1);
    EXPECT_EQ(r.score, row.score) << row.type;
    EXPECT_EQ(r.popups.size(), row.score > 0 ? 1u : 0u) << row.type;
  }
  // With state_count 0 the same touch gives no food.
  Entity waking = monster(10, 100, 100, 5);
  waking.state_count = 0;
  EXPECT_EQ(touch_one(waking, probe_at(105, 100)).food, 0);
}

// The entity sits at 250,50, far from the probe, so the hit comes from its param_e/param_f/param_g
// values; param_e is cleared once it hurts.
TEST(HitTests, ThrownStoneHurts) {
  Entity chimp = entity(14, 250, 50);
  chimp.param_e = 1;
  chimp.param_f = 105;
  chimp.param_g = 100;
  const HitResult r = touch_one(chimp, probe_at(100, 100));
  EXPECT_EQ(r.damage, 1);
  EXPECT_EQ(chimp.param_e, 0);
}

TEST_F(WithCaveTable, SecretFoodScoresFromTheExecutableTable) {
  // Only kinds 3 and 4 get slots written here (200 and 0); the fixture restores the table
  // afterwards.
  prepare::cave_widths[prepare::kSecretFoodScoreSlot + 3] = 200;
  prepare::cave_widths[prepare::kSecretFoodScoreSlot + 4] = 0;
  struct Row {
    std::int32_t kind, score;
    std::size_t popups;
  };
  // A kind whose score is 0 gives food but no popup. Kinds 10, -1 and 32767 are expected to score
  // 10. Each popup sits at the probe's y of 80.
  for (const Row row : {Row{3, 200, 1}, Row{4, 0, 0}, Row{10, 10, 1}, Row{-1, 10, 1}, Row{32767, 10, 1}}) {
    Entity food = entity(7, 100, 100);
    food.state = 1;
    food.base_frame = row.kind;
    food.box_h = 16;  // top 84
    const HitResult r = touch_one(food, probe_at(100, 80));
    EXPECT_EQ(r.food, 1) << row.kind;
    EXPECT_EQ(r.score, row.score) << row.kind;
    ASSERT_EQ(r.popups.size(), row.popups) << row.kind;
    if (row.popups) { EXPECT_EQ(r.popups[0].y, 80); }
    EXPECT_EQ(food.active, 0);
  }
}

// A type 20 food with base_frame 5 yields power_up 5 instead of food and is hidden.
TEST(HitTests, FoodCaveGivesItsPowerUp) {
  Entity food = entity(20, 100, 100);
  food.state = 1;
  food.base_frame = 5;
  food.box_h = 16;
  const HitResult r = touch_one(food, probe_at(110, 70));
  EXPECT_EQ(r.power_up, 5);
  EXPECT_EQ(r.food, 0);
  EXPECT_EQ(food.visible, 0);
}

// The platform reports its param_d as platform_y. The type 37 peak bounces a probe at y 88 with
// power 168 and offsets (5, -10). The bounce is refused at jump_phase 3 and one pixel higher, at y
// 87.
TEST(HitTests, PlatformAndSpringPeak) {
  Entity platform = entity(16, 100, 100);
  platform.param_d = 102;
  EXPECT_EQ(touch_one(platform, probe_at(100, 80)).platform_y, 102);

  Entity peak = entity(37, 100, 100);
  PlayerProbe p = probe_at(100, 88);
  HitResult r = touch_one(peak, p);
  EXPECT_EQ(r.bounce, 1);
  EXPECT_EQ(r.bounce_power, 168);
  EXPECT_EQ(r.bounce_dx, 5);
  EXPECT_EQ(r.bounce_dy, -10);
  p.jump_phase = 3;
  EXPECT_EQ(touch_one(peak, p).bounce, 0);
  EXPECT_EQ(touch_one(peak, probe_at(100, 87)).bounce, 0);
}

// Stairs work while invisible. Pressing up at the bottom (y 150, x 107) starts a climb at x 104.
// Reaching y 62 while climbing leaves at the top with y 59, one above param_b.
TEST(HitTests, StairsStartAndLeaveAClimb) {
  Entity stairs = entity(1, 100, 0);
  stairs.param_a = 150;  // bottom
  stairs.param_b = 60;   // top
  stairs.visible = 0;
  PlayerProbe p = probe_at(107, 150);
  p.up = 1;
  HitResult r = touch_one(stairs, p);
  EXPECT_EQ(r.climb_start, 1);
  EXPECT_EQ(r.climb_x, 104);
  EXPECT_EQ(r.climb_bottom, 150);
  EXPECT_EQ(r.climb_top, 60);

  p.climbing = 1;
  p.y = 62;
  r = touch_one(stairs, p);
  EXPECT_EQ(r.climb_leave_top, 1);
  EXPECT_EQ(r.climb_leave_y, 59);

  // Starting from the top needs down. Leaving at the bottom works at x 93 (7 px from 100) and not
  // at x 92.
  p = probe_at(93, 60);
  p.down = 1;
  EXPECT_EQ(touch_one(stairs, p).climb_start, 1);
  p.climbing = 1;
  p.y = 148;
  EXPECT_EQ(touch_one(stairs, p).climb_leave_bottom, 1);
  p.x = 92;  // more than 7 px away
  EXPECT_EQ(touch_one(stairs, p).climb_leave_bottom, 0);
}

// The door reports its hits (7) as door_cave only while down is held and x is 107; at 108 it
// reports -1.
TEST(HitTests, CaveDoorAndCaveSign) {
  Entity door = entity(18, 100, 100);
  door.hits = 7;
  PlayerProbe p = probe_at(107, 100);
  EXPECT_EQ(touch_one(door, p).door_cave, -1);
  p.down = 1;
  EXPECT_EQ(touch_one(door, p).door_cave, 7);
  p.x = 108;
  EXPECT_EQ(touch_one(door, p).door_cave, -1);

  Entity sign = entity(21, 0, 0);
  sign.hits = 4;
  sign.home_x = 200;
  sign.home_y = 90;
  p = probe_at(185, 139);
  p.cave_limit = 192;  // a cave 200 px wide: the sign works past x 184
  HitResult r = touch_one(sign, p);
  EXPECT_EQ(r.exit_screen, 4);
  EXPECT_EQ(r.exit_x, 200);
  EXPECT_EQ(r.exit_y, 90);
  p.x = 184;
  EXPECT_EQ(touch_one(sign, p).exit_screen, -1);
  p.x = 300;
  p.cave_limit = -1;  // not in a cave
  EXPECT_EQ(touch_one(sign, p).exit_screen, -1);
}

// The -1 values mean "none" for door, exit, platform and power-up; add_popup appends one popup
// carrying the given value.
TEST(HitTests, ResetValues) {
  const HitResult r;
  EXPECT_EQ(r.damage, 0);
  EXPECT_EQ(r.door_cave, -1);
  EXPECT_EQ(r.exit_screen, -1);
  EXPECT_EQ(r.platform_y, -1);
  EXPECT_EQ(r.power_up, -1);
  EXPECT_TRUE(r.popups.empty());
  HitResult added;
  add_popup(added, 1, 2, 50);
  ASSERT_EQ(added.popups.size(), 1u);
  EXPECT_EQ(added.popups[0].value, 50);
}

}  // namespace
}  // namespace vardoke::systems
