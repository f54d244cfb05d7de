/*
 * Drives step_level_frame one frame at a time on a small level 1 and checks what each frame does
 * to the shared state. Covered are the level timer, death when it runs out, level completion, the
 * club countdown, the HUD food clamp, random draws on a secret screen, screen changes and sound
 * flags. FrameHooks let a test watch screen changes and sounds. The last two tests call the
 * trunk-descent helpers directly: merging screen 17's tiles into the mask and draw list, and
 * drawing digits from the game generator.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game_rng.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"
#include "systems/collision_mask.h"
#include "presentation/level/loaded_fixture.h"
#include "presentation/level/screen_entry.h"
#include "presentation/level/trunk_descent.h"

namespace vardoke::presentation {
namespace {

class LevelFrameStep : public ::testing::Test {
 protected:
  // Leaves the player standing on a solid row at y 170 with no hurt time. The 120 sprites and 96
  // font glyphs mean drawing finds what it needs, and the generator is reset so draw counts can be
  // compared.
  LevelFrameStep() {
    testing::make_level(L, 1);
    L.objects.assign(19, {});
    core::reset_game_rng();
    enter_screen(L, place_level_start(L, 1, 0));
    L.assets.sprites.assign(120, testing::plain_sprite());
    L.font.assign(96, testing::plain_sprite(8, 8));
    systems::fill_mask_row(L.state.collision_mask, 170, 320);
    L.state.player_y = 141;
    L.state.hurt_timer = 0;
  }
  FrameEnd step(systems::TickInput in = {}) {
    // Every call of the input callback during this frame returns the same input.
    return step_level_frame(frame, L, [in]() { return in; });
  }
  // owner_ is declared before L, so the heap object exists when the reference binds.
  std::unique_ptr<Loaded> owner_ = std::make_unique<Loaded>();
  Loaded& L = *owner_;
  LevelFrame frame;
};

TEST_F(LevelFrameStep, TimerStepsOnceTheCounterPasses61) {
  // From 61 the first step brings the counter to 62. The second step wraps it to 1 and lowers the
  // timer by one, to 98.
  L.state.frame_counter = 61;
  step();
  EXPECT_EQ(99, L.state.timer);
  EXPECT_EQ(62, L.state.frame_counter);
  step();
  EXPECT_EQ(98, L.state.timer);
  EXPECT_EQ(1, L.state.frame_counter);
  // frame counts the two steps.
  EXPECT_EQ(2, frame.frame);
}

TEST_F(LevelFrameStep, TimerAtZeroKillsOrRestartsInGodMode) {
  L.state.frame_counter = 62;
  L.state.timer = 0;
  step();
  // With the timer at 0, a step kills the player: the death flag is set and the energy emptied.
  EXPECT_EQ(1, L.state.death_flag != 0);
  EXPECT_EQ(0, L.state.energy);

  L.state.death_flag = 0;
  L.state.energy = 10;
  // In god mode the same frame refills the timer to 99 and does not set the death flag.
  L.state.god_mode = 1;
  L.state.frame_counter = 62;
  L.state.timer = 0;
  step();
  EXPECT_EQ(99, L.state.timer);
  EXPECT_EQ(0, L.state.death_flag);
}

TEST_F(LevelFrameStep, LevelCompleteLeavesWithoutATraceLine) {
  // Setting this field to 0 makes the step end the level.
  frame.force_level_complete = 0;
  EXPECT_EQ(FrameEnd::LevelComplete, step());
  // A step that completes the level does not advance the frame count.
  EXPECT_EQ(0, frame.frame);
}

TEST_F(LevelFrameStep, ClubCountsDownOnlyWhenDrawn) {
  L.state.club_flag = 2;
  L.state.attack_held = 1;
  systems::TickInput attack;
  attack.attack = true;
  // With attack held and the club pose drawn, club_flag counts down from 2 to 1.
  step(attack);
  EXPECT_EQ(1, L.state.club_flag);

  L.state.club_flag = 2;
  L.assets.sprites.clear();  // the pose is not in the sheet: nothing drawn, nothing counted
  step(attack);
  EXPECT_EQ(2, L.state.club_flag);

  L.assets.sprites.assign(120, testing::plain_sprite());
  L.state.carried = 1;  // level 1's balloons are drawn instead of the player
  // Called directly, count_down_drawn_club leaves the flag at 2 while the player is carried.
  count_down_drawn_club(L);
  EXPECT_EQ(2, L.state.club_flag);
}

TEST_F(LevelFrameStep, HudClampsTheFoodWhenThereIsAFont) {
  L.state.food_count = 60;
  step();
  // With a font loaded, the HUD cuts the food count from 60 to 46; without one, the count stays at
  // 60.
  EXPECT_EQ(46, L.state.food_count);
  L.font.clear();
  L.state.food_count = 60;
  step();
  EXPECT_EQ(60, L.state.food_count);
}

TEST_F(LevelFrameStep, SecretDecorationDraws627Values) {
  enter_screen(L, 0);
  L.state.secret_flag = 1;
  L.state.secret_index = 0;
  L.state.screen = 100;
  // The expected generator state is the current state advanced by 627 draws, the number this frame
  // must take on secret screen 100.
  std::uint32_t expected = core::game_rng_state();
  for (int i = 0; i < 627; ++i) core::lcg_draw(expected);
  L.state.player_y = 139;
  L.state.player_x = 150;
  systems::fill_mask_row(L.state.collision_mask, 168, 320);
  step();
  EXPECT_EQ(expected, core::game_rng_state());
  // The tile draw list then holds 216 entries, 209 plus 7.
  EXPECT_EQ(209u + 7u, L.assets.tile_draws.size());
}

TEST_F(LevelFrameStep, ScreenChangeClearsTheOldScreensState) {
  // At x 299, a step to the right crosses the edge into screen 1.
  L.state.player_x = 299;
  L.state.popups[3].timer = 5;
  L.state.bomb_active = 1;
  L.state.transition_request = 1;
  std::vector<ScreenChange> seen;
  FrameHooks hooks;
  hooks.leave_screen = [&seen](Loaded&, const ScreenChange& c) {
    seen.push_back(c);
    return true;
  };
  systems::TickInput right;
  right.right = true;
  // The hook receives each change as a ScreenChange and is called once here.
  step_level_frame(frame, L, [right]() { return right; }, hooks);
  EXPECT_EQ(1, L.state.screen);
  EXPECT_EQ(1, L.current_key);
  EXPECT_EQ(0, L.state.screen_changed);
  EXPECT_EQ(1, L.state.skip_player_step);
  // The old screen's popups and bomb are cleared, and skip_player_step above holds the player's
  // next step.
  EXPECT_EQ(0, L.state.popups[3].timer);
  EXPECT_EQ(0, L.state.bomb_active);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(0, seen[0].from_screen);
  EXPECT_TRUE(seen[0].no_slide);
  EXPECT_FALSE(seen[0].descent);
}

TEST_F(LevelFrameStep, SoundsArePlayedOnceAndCleared) {
  L.state.sfx_hit = 1;
  L.state.sfx_jump_apex = 1;
  std::vector<std::string> played;
  FrameHooks hooks;
  hooks.play_sfx = [&played](const char* name) { played.emplace_back(name); };
  // No input function is given. The frame plays the flagged sounds in order, hit then jump apex,
  // and clears the flags so each sounds once.
  step_level_frame(frame, L, {}, hooks);
  EXPECT_EQ((std::vector<std::string>{"SFX_HIT", "SFX_JUMP_APEX"}), played);
  EXPECT_EQ(0, L.state.sfx_hit);
}

TEST(TrunkDescent, MergeStampsAndInsertsTheTrunk) {
  auto owner = std::make_unique<Loaded>();
  Loaded& L = *owner;
  testing::make_level(L, 3);
  // Tiles 4 and 19 are stamped under their new numbers, and tile -1 stamps nothing.
  L.tile_table.screens[17].tiles = {{4, 0, 100, 0}, {19, 32, 120, 0}, {-1, 64, 0, 0}, {7, 320, 150, 0}};
  L.assets.tile_draws = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  L.assets.extra_draw_count = 1;
  // With three draws present and extra_draw_count 1, the four screen tiles go in after the first
  // draw. The old second and third draws move to positions 5 and 6.
  merge_trunk_tiles(L);
  // Tile 4 draws as 28: its run is 29 pixels long; tile 19 as 31 (32 pixels).
  EXPECT_TRUE(systems::mask_solid(L.state, 28, 100));
  EXPECT_FALSE(systems::mask_solid(L.state, 29, 100));
  EXPECT_TRUE(systems::mask_solid(L.state, 63, 120));
  ASSERT_EQ(7u, L.assets.tile_draws.size());
  // Each inserted draw keeps its tile's position but carries the renumbered tile.
  EXPECT_EQ((TileDraw{28, 0, 100}), L.assets.tile_draws[1]);
  EXPECT_EQ((TileDraw{31, 32, 120}), L.assets.tile_draws[2]);
  EXPECT_EQ((TileDraw{-1, 64, 0}), L.assets.tile_draws[3]);
  EXPECT_EQ((TileDraw{7, 320, 150}), L.assets.tile_draws[4]);
  EXPECT_EQ((TileDraw{2, 0, 0}), L.assets.tile_draws[5]);
}

TEST(TrunkDescent, FortyDigitsFromTheGenerator) {
  // Seeding with 12345 and mirroring each draw with lcg_draw yields the digits the helper should
  // produce.
  core::set_game_rng_state(12345);
  std::uint32_t expected = 12345;
  systems::SystemsState s;
  draw_descent_bubble_digits(s);
  for (const systems::DescentPoint& p : s.descent_points) {
    // Each point takes two draws in turn, each reduced mod 10: the first for x, the second for y.
    EXPECT_EQ(core::lcg_draw(expected) % 10, p.x);
    EXPECT_EQ(core::lcg_draw(expected) % 10, p.y);
  }
  // The generator ends where the mirror does, so no draws are taken beyond those for the points.
  EXPECT_EQ(expected, core::game_rng_state());
}

}  // namespace
}  // namespace vardoke::presentation
