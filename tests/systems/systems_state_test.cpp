/*
 * Checks the simulation state and core helpers: copying a SystemsState copies its entities and
 * popups, init_score_popups clears a popup slot and its previous points in the copy only, tick
 * input maps jump onto up, entity type names and monster types hold for every tried value, and the
 * game RNG follows its formula and can be saved and restored.
 */
#include <gtest/gtest.h>

#include "core/entity.h"
#include "core/game_rng.h"
#include "systems/systems_state.h"

namespace vardoke {
namespace {

TEST(SystemsState, CopyIncludesEntitiesAndInitPopupsFreesSlots) {
  systems::SystemsState s;
  s.entities.push_back(core::Entity{});
  s.entities.back().walk_frames = {1, 2, 3};
  s.popups[3] = {10, 5, 6, 34, 1.5f, 2.5f, 1};
  s.prev_points.popups[3] = {1, 2};
  systems::SystemsState copy = s;
  ASSERT_EQ(copy.entities.size(), 1u);
  EXPECT_EQ(copy.entities[0].walk_frames, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(copy.popups[3].timer, 10);
  systems::init_score_popups(copy);
  EXPECT_EQ(copy.popups[3].timer, 0);
  EXPECT_EQ(copy.popups[3].x, 0);
  EXPECT_EQ(copy.popups[3].active, 0);
  EXPECT_EQ(copy.prev_points.popups[3], (std::pair<std::int32_t, std::int32_t>{0, 0}));
  // The original still holds 10, so clearing the copy's popups leaves the source untouched.
  EXPECT_EQ(s.popups[3].timer, 10);
}

TEST(SystemsState, TickInputUpOrJumpIsInputUp) {
  systems::SystemsState s;
  systems::apply_tick_input(s, {.left = true, .jump = true});
  EXPECT_EQ(s.input_left, 1);
  EXPECT_EQ(s.input_up, 1);
  EXPECT_EQ(s.input_right, 0);
  // This second call leaves jump out and input_up reads 0 again, so each call replaces the up flag
  // rather than adding to it.
  systems::apply_tick_input(s, {.down = true, .attack = true});
  EXPECT_EQ(s.input_up, 0);
  EXPECT_EQ(s.input_down, 1);
  EXPECT_EQ(s.input_attack, 1);
}

TEST(EntityType, NamesAndMonsters) {
  EXPECT_EQ(core::entity_type_name(1), "Stairs");
  EXPECT_EQ(core::entity_type_name(16), "Platform");
  // Type 17 has no name although 16 and 18 do, so the names are not one unbroken range.
  EXPECT_EQ(core::entity_type_name(17), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(18), "CaveEntrance");
  EXPECT_EQ(core::entity_type_name(39), "MonsterL7B");
  EXPECT_EQ(core::entity_type_name(0), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(40), "UNKNOWN");
  EXPECT_EQ(core::entity_type_name(-3), "UNKNOWN");
  std::vector<int> monsters;
  // The scan from -1 to 299 finds exactly these ten monster types and no others.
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
    // The 64-bit product cannot overflow, and the modulo by 2^32 gives the wrap that 32-bit state
    // arithmetic would.
    state = (state * 22695477ull + 1ull) % (1ull << 32);
    const auto expected = static_cast<std::int32_t>((state / 65536) % 32768);
    ASSERT_EQ(core::game_rng(), expected) << "draw " << i;
  }
  EXPECT_EQ(core::game_rng_state(), static_cast<std::uint32_t>(state));
}

TEST(GameRng, SequenceFromOneAndStateRoundTrip) {
  core::reset_game_rng();
  // From state 1 the next state is 22695478, and 22695478 / 65536 is 346, which is below 32768.
  EXPECT_EQ(core::game_rng(), 346);
  EXPECT_EQ(core::game_rng(), 130);
  EXPECT_EQ(core::game_rng(), 10982);
  const std::uint32_t saved = core::game_rng_state();
  const std::int32_t next = core::game_rng();
  core::set_game_rng_state(saved);
  EXPECT_EQ(core::game_rng(), next);
  core::reset_game_rng();
  EXPECT_EQ(core::game_rng_state(), 1u);
  // After the reset, the first draw is 346 again and 346 % 5 is 1.
  EXPECT_EQ(core::game_rng_mod(5), 346 % 5);
}

}  // namespace
}  // namespace vardoke
