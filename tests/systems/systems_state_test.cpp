#include <gtest/gtest.h>

#include <algorithm>

#include "core/entity.h"
#include "core/game_rng.h"
#include "systems/systems_state.h"

namespace vardoke {
namespace {

TEST(SystemsState, DefaultsOfAFreshState) {
  const systems::SystemsState s;
  EXPECT_EQ(s.energy, 10);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.timer, 99);
  EXPECT_EQ(s.next_life_score, 10000);
  EXPECT_EQ(s.cave_index, -1);
  EXPECT_EQ(s.secret_index, -1);
  EXPECT_EQ(s.respawn_cave, -1);
  EXPECT_EQ(s.respawn_secret, -1);
  EXPECT_EQ(s.carrier_y, -100);
  EXPECT_EQ(s.prev_carrier_y, -100);
  EXPECT_FLOAT_EQ(s.smooth_carrier_y, -100.0f);
  EXPECT_EQ(s.intro_countdown, 17);
  EXPECT_EQ(s.player_x, 40);
  EXPECT_EQ(s.player_y, 100);
  EXPECT_EQ(s.player_y_vel, 20);
  EXPECT_EQ(s.climb_bottom, 200);
  EXPECT_EQ(s.reserved_row, 199);
  EXPECT_EQ(s.monsters_cleared, 1);
  EXPECT_TRUE(s.entities.empty());
  EXPECT_TRUE(std::all_of(s.collision_mask.begin(), s.collision_mask.end(), [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(s.popups.begin(), s.popups.end(), [](const auto& p) { return p.timer == 0 && !p.active; }));
  EXPECT_EQ(s.collision_mask.size(), 8000u);
}

TEST(SystemsState, CopyIncludesEntitiesAndInitPopupsFreesSlots) {
  systems::SystemsState s;
  s.entities.push_back(core::Entity{});
  s.entities.back().walk_frames = {1, 2, 3};
  s.popups[3] = {10, 5, 6, 34, 1, 2, 1.5f, 2.5f, 1};
  systems::SystemsState copy = s;
  ASSERT_EQ(copy.entities.size(), 1u);
  EXPECT_EQ(copy.entities[0].walk_frames, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(copy.popups[3].timer, 10);
  systems::init_score_popups(copy);
  EXPECT_EQ(copy.popups[3].timer, 0);
  EXPECT_EQ(copy.popups[3].x, 0);
  EXPECT_EQ(copy.popups[3].active, 0);
  EXPECT_EQ(s.popups[3].timer, 10);
}

TEST(SystemsState, TickInputUpOrJumpIsInputUp) {
  systems::SystemsState s;
  systems::apply_tick_input(s, {.left = true, .jump = true});
  EXPECT_EQ(s.input_left, 1);
  EXPECT_EQ(s.input_up, 1);
  EXPECT_EQ(s.input_right, 0);
  systems::apply_tick_input(s, {.down = true, .attack = true});
  EXPECT_EQ(s.input_up, 0);
  EXPECT_EQ(s.input_down, 1);
  EXPECT_EQ(s.input_attack, 1);
}

TEST(Entity, Defaults) {
  const core::Entity e;
  EXPECT_EQ(e.active, 1);
  EXPECT_EQ(e.visible, 1);
  EXPECT_EQ(e.run_limit, 1);
  EXPECT_EQ(e.size_a, 16);
  EXPECT_EQ(e.probe_dx, 20);
  EXPECT_EQ(e.probe_dy, 30);
  EXPECT_EQ(e.reach_right, 30);
  EXPECT_EQ(e.reach_left, 28);
  EXPECT_EQ(e.alt_frame, -1);
  EXPECT_EQ(e.alt_run_frame, -1);
  EXPECT_EQ(e.min_x, -50);
  EXPECT_EQ(e.start_x, 355);
  EXPECT_EQ(e.shot_frame, -1);
  EXPECT_EQ(e.second_frame, -1);
  EXPECT_EQ(e.speed, 1);
  EXPECT_EQ(e.anim_a, 77);
  EXPECT_EQ(e.anim_b, 56);
}

TEST(EntityType, NamesAndMonsters) {
  EXPECT_EQ(core::entity_type_name(1), "Stairs");
  EXPECT_EQ(core::entity_type_name(16), "Platform");
  EXPECT_EQ(core::entity_type_name(17), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(18), "CaveEntrance");
  EXPECT_EQ(core::entity_type_name(39), "MonsterL7B");
  EXPECT_EQ(core::entity_type_name(0), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(40), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(-3), "UNKNOWN");
  std::vector<int> monsters;
  for (int t = -1; t < 300; ++t) {
    if (core::is_monster_type(t)) monsters.push_back(t);
  }
  EXPECT_EQ(monsters, (std::vector<int>{10, 11, 12, 13, 26, 27, 33, 34, 38, 39}));
  EXPECT_STREQ(systems::power_up_name(3), "EXTRA LIFE");
  EXPECT_STREQ(systems::power_up_name(5), "AXE");
}

// Ten thousand draws against the formula worked out here in 64-bit arithmetic, not with the
// generator's own code: state = state x 22695477 + 1 mod 2^32, value = bits 16..30 of the state.
TEST(GameRng, LongSequenceFollowsTheFormula) {
  core::reset_game_rng();
  std::uint64_t state = 1;
  for (int i = 0; i < 10000; ++i) {
    state = (state * 22695477ull + 1ull) % (1ull << 32);
    const auto expected = static_cast<std::int32_t>((state / 65536) % 32768);
    ASSERT_EQ(core::game_rng(), expected) << "draw " << i;
  }
  EXPECT_EQ(core::game_rng_state(), static_cast<std::uint32_t>(state));
}

TEST(GameRng, SequenceFromOneAndStateRoundTrip) {
  core::reset_game_rng();
  EXPECT_EQ(core::game_rng(), 346);
  EXPECT_EQ(core::game_rng(), 130);
  EXPECT_EQ(core::game_rng(), 10982);
  const std::uint32_t saved = core::game_rng_state();
  const std::int32_t next = core::game_rng();
  core::set_game_rng_state(saved);
  EXPECT_EQ(core::game_rng(), next);
  core::reset_game_rng();
  EXPECT_EQ(core::game_rng_state(), 1u);
  EXPECT_EQ(core::game_rng_mod(5), 346 % 5);
}

}  // namespace
}  // namespace vardoke
