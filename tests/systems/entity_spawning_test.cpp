/*
 * Tests build_screen_entities, which turns a screen's object records into entities using the
 * type's spawn row, the monster tables, the cave width table and the shared game generator. The
 * generator is reset before each spawn, so expectations can name the draws 346, 130, 10982 and
 * 1090 in the order records consume them. Types 8 and 17 have no spawn row yet still spawn, and
 * types with a monster record take their fields from it.
 */
#include "systems/entity_spawning.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/game_rng.h"
#include "prepare/exe_install.h"
#include "systems/entity_spawn_tables.h"

namespace vardoke::systems {
namespace {

using core::Entity;
using prepare::ExeObject;

std::vector<Entity> spawn(std::vector<ExeObject> objects, std::int32_t cave = -1,
                          const prepare::MonsterTables& monsters = {}) {
  core::reset_game_rng();  // draws: 346, 130, 10982, 1090, ...
  return build_screen_entities(objects, monsters, cave);
}

Entity spawn_one(int type, std::vector<std::int16_t> params, std::int32_t cave = -1) {
  const auto out = spawn({{type, std::move(params)}}, cave);
  // Fails the test on any count but one; at() then throws rather than read from an empty result.
  EXPECT_EQ(out.size(), 1u);
  return out.at(0);
}

// One table case: a type, its raw record words and the checks on the entity that record makes.
struct Row {
  int type;
  std::vector<std::int16_t> params;
  std::function<void(const Entity&)> check;
};

TEST(EntitySpawning, EveryPlacedTypeHasItsRowAndMonstersNone) {
  for (int type = 0; type < 256; ++type) {
    const SpawnRow* row = find_spawn_row(static_cast<core::EntityType>(type));
    // Types 1 to 39 have rows except 8, 17 and monster types, and each row found must carry its
    // own type.
    const bool placed = type >= 1 && type <= 39 && type != 8 && type != 17 && !core::is_monster_type(type);
    EXPECT_EQ(row != nullptr, placed) << type;
    if (row != nullptr) {
      EXPECT_EQ(static_cast<int>(row->type), type);
    }
  }
}

TEST(EntitySpawning, PerTypeTable) {
  const std::vector<Row> rows = {
      {1, {10, 150, 40}, [](const Entity& e) {
         EXPECT_EQ(e.param_a, 150); EXPECT_EQ(e.param_b, 40); EXPECT_EQ(e.visible, 0); EXPECT_EQ(e.x, 10);
       }},
      {25, {10, 150, 40}, [](const Entity& e) { EXPECT_EQ(e.param_b, 40); EXPECT_EQ(e.visible, 0); }},
      {2, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 129); EXPECT_EQ(e.box_w, 16); EXPECT_EQ(e.y, 6); }},
      {3, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 125); EXPECT_EQ(e.hits, 2); }},
      {4, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 143); EXPECT_EQ(e.hits, 3); }},
      {5, {5, 6, 12}, [](const Entity& e) {
         EXPECT_EQ(e.hits, 12); EXPECT_EQ(e.counter, 12); EXPECT_EQ(e.visible, 0);
         EXPECT_EQ(e.box_w, 40); EXPECT_EQ(e.box_h, 30);
       }},
      {6, {5, 6, 3}, [](const Entity& e) {
         EXPECT_EQ(e.base_frame, 3); EXPECT_EQ(e.frame, 63); EXPECT_EQ(e.state, 2); EXPECT_EQ(e.visible, 0);
       }},
      {7, {5, 6, 3, 1}, [](const Entity& e) { EXPECT_EQ(e.frame, 64); EXPECT_EQ(e.state, 1); EXPECT_EQ(e.visible, 1); }},
      {9, {70, 6}, [](const Entity& e) {
         // A fish starts hidden at y 220 whatever its y word says, with launch speed 346 % 5 + 16
         // = 17 taken from the first draw.
         EXPECT_EQ(e.x, 70); EXPECT_EQ(e.y, 220); EXPECT_EQ(e.home_y, 220);
         EXPECT_EQ(e.param_c, 346 % 5 + 16); EXPECT_EQ(e.frame, 83); EXPECT_EQ(e.visible, 0);
       }},
      {14, {1, 200, 90, 1, 190, 100}, [](const Entity& e) {
         EXPECT_EQ(e.state, 1); EXPECT_EQ(e.x, 200); EXPECT_EQ(e.y, 90);
         EXPECT_EQ(e.param_e, 1); EXPECT_EQ(e.param_f, 190); EXPECT_EQ(e.param_g, 100); EXPECT_EQ(e.frame, 92);
       }},
      {15, {5, 6, 0, 0, 20, 40, 60, 80}, [](const Entity& e) {
         EXPECT_EQ(e.path_y[0], 20); EXPECT_EQ(e.path_y[3], 80); EXPECT_EQ(e.frame, 40); EXPECT_EQ(e.visible, 0);
       }},
      {16, {50, 120, 0, 100, 160, 1, 2}, [](const Entity& e) {
         EXPECT_EQ(e.param_a, 100); EXPECT_EQ(e.param_b, 160); EXPECT_EQ(e.param_d, 120);
         EXPECT_EQ(e.dir, 1); EXPECT_EQ(e.speed, 2); EXPECT_EQ(e.frame, -1000); EXPECT_EQ(e.box_h, 8);
       }},
      {17, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.visible, 1); EXPECT_EQ(e.frame, 0); EXPECT_EQ(e.x, 5); }},
      {18, {5, 6, 7}, [](const Entity& e) { EXPECT_EQ(e.hits, 7); EXPECT_EQ(e.visible, 0); EXPECT_EQ(e.box_w, 32); }},
      {19, {30, 1, 140}, [](const Entity& e) {
         EXPECT_EQ(e.x, 30); EXPECT_EQ(e.state, 1); EXPECT_EQ(e.y, 140); EXPECT_EQ(e.frame, 25); EXPECT_EQ(e.box_h, 24);
       }},
      {21, {3, 150, 80}, [](const Entity& e) {
         EXPECT_EQ(e.x, 0); EXPECT_EQ(e.y, 0); EXPECT_EQ(e.hits, 3);
         EXPECT_EQ(e.home_x, 150); EXPECT_EQ(e.home_y, 80); EXPECT_EQ(e.visible, 0);
       }},
      {22, {40, 0, 30}, [](const Entity& e) {
         // The spider keeps its y as home and takes 346 % 15 = 1 as its clock.
         EXPECT_EQ(e.y, 30); EXPECT_EQ(e.home_y, 30); EXPECT_EQ(e.hits, 346 % 15); EXPECT_EQ(e.frame, 118);
       }},
      {24, {5, 6, 2}, [](const Entity& e) { EXPECT_EQ(e.frame, 83); EXPECT_EQ(e.base_frame, 2); }},
      {24, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 94); }},
      {28, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 116); EXPECT_EQ(e.hits, 2); }},
      {29, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.hits, 346 % 10); EXPECT_EQ(e.frame, 150); EXPECT_EQ(e.box_w, 24); }},
      {30, {0, 100, 40}, [](const Entity& e) {
         EXPECT_EQ(e.x, 100); EXPECT_EQ(e.y, 40); EXPECT_EQ(e.home_x, 100); EXPECT_EQ(e.home_y, 40);
         // The shot starts 5 right of and 5 below the spawn point, at (105, 45).
         EXPECT_EQ(e.shot_x, 105); EXPECT_EQ(e.shot_y, 45); EXPECT_EQ(e.shot_frame, 146); EXPECT_EQ(e.frame, 153);
       }},
      {31, {5, 6, 7, 8, 9}, [](const Entity& e) {
         // Two draws are taken per record: 346 sets the speed and 130 % 210 = 130 sets the x.
         EXPECT_EQ(e.param_c, 346 % 5 + 16); EXPECT_EQ(e.x, 130 % 210); EXPECT_EQ(e.y, 220);
         EXPECT_EQ(e.dir, 0);  // w5 is not in the record
         EXPECT_EQ(e.frame, 55);
       }},
      {35, {200, 100}, [](const Entity& e) {
         // With range 100 to 200, x and second_x are 100 + draw % 100, giving 146 and 130; the low
         // bits of the next two draws pick the animation steps.
         EXPECT_EQ(e.x, 100 + 346 % 100); EXPECT_EQ(e.second_x, 100 + 130 % 100);
         EXPECT_EQ(e.second_target_x, e.second_x); EXPECT_EQ(e.anim_b_step, 10982 & 1);
         EXPECT_EQ(e.anim_a_step, 1090 & 1); EXPECT_EQ(e.y, 159); EXPECT_EQ(e.second_frame, 77);
         EXPECT_EQ(e.second_y, 165); EXPECT_EQ(e.range_hi, 200); EXPECT_EQ(e.range_lo, 100);
       }},
      {35, {100, 200}, [](const Entity& e) { EXPECT_EQ(e.x, 200); EXPECT_EQ(e.second_x, 200); }},
      {36, {50, 6, 0, 0, 300, 20}, [](const Entity& e) {
         EXPECT_EQ(e.y, 220); EXPECT_EQ(e.param_c, 346 % 5 + 16); EXPECT_EQ(e.range_hi, 300);
         EXPECT_EQ(e.range_lo, 20); EXPECT_EQ(e.frame, 83);
       }},
      {37, {5, 6}, [](const Entity& e) { EXPECT_EQ(e.frame, 146); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const Entity e = spawn_one(row.type, row.params);
    EXPECT_EQ(e.type, row.type);
    row.check(e);
  }
}

TEST(EntitySpawning, FoodCaveFrames) {
  // Food kinds 0 to 6 each pick a frame, kind -1 gives 60, and the kind itself is kept in
  // base_frame.
  const int expected[] = {90, 81, 89, 130, 131, 139, 67, 61 - 1};
  const std::int16_t kinds[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (int i = 0; i < 8; ++i) {
    const Entity e = spawn_one(20, {5, 6, kinds[i], 1});
    EXPECT_EQ(e.frame, expected[i]);
    EXPECT_EQ(e.base_frame, kinds[i]);
    EXPECT_EQ(e.state, 1);
  }
}

TEST(EntitySpawning, BalloonRecordGivesTwoEntities) {
  // Six words make two (x, y, frame word) triples, and each frame is its word minus one: 5 gives 4
  // and 7 gives 6.
  const auto out = spawn({{8, {10, 20, 5, 40, 50, 7}}});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].x, 10); EXPECT_EQ(out[0].y, 20); EXPECT_EQ(out[0].frame, 4);
  EXPECT_EQ(out[1].x, 40); EXPECT_EQ(out[1].y, 50); EXPECT_EQ(out[1].frame, 6);
  EXPECT_EQ(out[1].type, 8); EXPECT_EQ(out[1].box_w, 24);
}

TEST(EntitySpawning, DrawsFollowListOrder) {
  // Records draw in list order: the fish takes 346, the spider 130 and the snake 10982, so 1090 is
  // still next.
  const auto out = spawn({{9, {1, 2}}, {22, {1, 2, 3}}, {29, {1, 2}}});
  EXPECT_EQ(out[0].param_c, 346 % 5 + 16);
  EXPECT_EQ(out[1].hits, 130 % 15);
  EXPECT_EQ(out[2].hits, 10982 % 10);
  EXPECT_EQ(core::game_rng(), 1090);
}

TEST(EntitySpawning, CaveBatRange) {
  const auto saved = prepare::cave_widths;
  prepare::cave_widths[7] = 180;
  // The bat range is the cave width less 8: width 180 gives 172, and with no valid cave the
  // 320-pixel screen gives 312.
  EXPECT_EQ(spawn_one(23, {50, 60, 1}, 7).param_b, 172);
  EXPECT_EQ(spawn_one(23, {50, 60, 1}, 7).state, 1);
  EXPECT_EQ(spawn_one(23, {50, 60, 1}, 7).param_a, 40);
  EXPECT_EQ(spawn_one(23, {50, 60, 1}, -1).param_b, 312);
  EXPECT_EQ(spawn_one(23, {50, 60, 1}, 53).param_b, 312);
  prepare::cave_widths = saved;
}

// Record words hold 100 plus their index, so each expected value names its source word: frame 108
// is word 8 and turn_xor 112 is word 12.
prepare::MonsterTables monster_tables() {
  prepare::MonsterTables t;
  prepare::MonsterRecord r;
  for (int i = 0; i < 21; ++i) r.value[static_cast<std::size_t>(i)] = 100 + i;
  t.records[10] = r;
  t.records[26] = r;
  prepare::MonsterRecord second;
  for (int i = 0; i < 21; ++i) second.value[static_cast<std::size_t>(i)] = 200 + i;
  t.second_records[26] = second;
  return t;
}

TEST(EntitySpawning, MonsterFromItsRecords) {
  const auto tables = monster_tables();
  // Type 10's words give state 3, respawns 2, position (120, 80), dir 1, anim 4 and state_count 6;
  // type 26 also has a second record, and type 12 has no record at all.
  const auto out = spawn({{10, {3, 2, 120, 80, 0, 0, 0, 0, 1, 4, 6, 0}}, {26, {0, 1, 60, 90}}, {12, {0, 0, 5, 6}}}, -1, tables);
  const Entity& walking = out[0];
  EXPECT_EQ(walking.state, 3);
  EXPECT_EQ(walking.visible, 1);
  EXPECT_EQ(walking.initial_state, 3);
  EXPECT_EQ(walking.respawns, 2);
  EXPECT_EQ(walking.x, 120); EXPECT_EQ(walking.home_x, 120);
  EXPECT_EQ(walking.y, 80); EXPECT_EQ(walking.home_y, 80);
  EXPECT_EQ(walking.dir, 1); EXPECT_EQ(walking.anim, 4); EXPECT_EQ(walking.state_count, 6);
  EXPECT_EQ(walking.frame, 108); EXPECT_EQ(walking.wake_frame, 108);
  EXPECT_EQ(walking.base_frame, 109); EXPECT_EQ(walking.run_frame, 110); EXPECT_EQ(walking.stun_frame, 107);
  EXPECT_EQ(walking.run_limit, 111); EXPECT_EQ(walking.size_a, 100);
  EXPECT_EQ(walking.probe_dx, 102); EXPECT_EQ(walking.probe_dy, 103);
  EXPECT_EQ(walking.reach_right, 101); EXPECT_EQ(walking.reach_left, 105); EXPECT_EQ(walking.turn_xor, 112);
  EXPECT_EQ(walking.walk_frames, (std::vector<std::int32_t>{113, 114, 115, 116, 117, 118, 119, 120}));
  // Without a second record the alternate frame stays -1; type 26 takes 209 from word 9 of its
  // second record.
  EXPECT_EQ(walking.alt_frame, -1);
  EXPECT_EQ(walking.box_w, 32);

  const Entity& idle = out[1];
  EXPECT_EQ(idle.state, 0);
  // State 0 spawns hidden, while state 3 spawned visible.
  EXPECT_EQ(idle.visible, 0);
  EXPECT_EQ(idle.alt_frame, 209);
  EXPECT_EQ(idle.alt_run_frame, 210);
  EXPECT_EQ(idle.alt_frames.size(), 8u);
  EXPECT_EQ(idle.alt_frames.front(), 213);

  const Entity& unknown = out[2];  // no record: the defaults stay
  EXPECT_EQ(unknown.probe_dx, 20);
  EXPECT_TRUE(unknown.walk_frames.empty());
  EXPECT_EQ(unknown.x, 5);
}

}  // namespace
}  // namespace vardoke::systems
