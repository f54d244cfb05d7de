/*
 * Checks what enter_screen builds for a screen from a Loaded level: the collision mask, the render
 * assets (tile draws, tile set, palette, background or fill) and the live entity list. It covers
 * the level-specific layouts: level 1 screen 11, level 7 screens 10 to 12, the level 3 surface and
 * caves, the caves of levels 1, 5 and 7, and the secret area. Entities move between
 * screen_entities, keyed per screen, and state.entities as screens are left and entered.
 * build_screen_view, collect_screen_entities and MonsterWakePreview are tested alongside.
 */
#include "presentation/level/screen_entry.h"

#include <gtest/gtest.h>

#include <memory>

#include "prepare/exe_install.h"
#include "presentation/level/loaded_fixture.h"
#include "presentation/level/monster_wake_preview.h"
#include "systems/screen_palettes.h"

namespace vardoke::presentation {
namespace {

using testing::make_level;

// Counts solid pixels over the whole 320x200 mask. With the fixture's runs of length record + 1,
// the count shows which records were stamped.
int solid_count(const systems::SystemsState& s) {
  int n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) n += systems::mask_solid(s, x, y);
  return n;
}

// type is narrowed to one byte, matching the entity field.
core::Entity entity(int type, int x = 0, int y = 0) {
  core::Entity e;
  e.type = static_cast<std::uint8_t>(type);
  e.x = x;
  e.y = y;
  return e;
}

class ScreenEntry : public ::testing::Test {
 protected:
  // prepare::cave_widths is shared by all tests and some write it, so it is saved here and put
  // back in TearDown.
  void SetUp() override { saved_widths_ = prepare::cave_widths; }
  void TearDown() override { prepare::cave_widths = saved_widths_; }
  std::unique_ptr<Loaded> level_ = std::make_unique<Loaded>();
  Loaded& L = *level_;

 private:
  std::array<std::int32_t, prepare::kCaveWidthSlots> saved_widths_{};
};

// Level 1 screen 11 takes both its collision and its tile draws from screen 10's layout, so screen
// 11's own tile at (200, 50) plays no part.
TEST_F(ScreenEntry, Level1Screen11CollidesWithScreen10Layout) {
  make_level(L, 1);
  L.tile_table.screens[10].tiles = {{4, 16, 100, 0}, {-1, 0, 0, 0}};
  L.tile_table.screens[11].tiles = {{9, 200, 50, 0}};
  enter_screen(L, 11);
  EXPECT_EQ(L.state.screen, 11);
  EXPECT_EQ(solid_count(L.state), 5);  // record 4 is 5 pixels long; tile -1 selects nothing
  EXPECT_TRUE(systems::mask_solid(L.state, 16, 100));
  EXPECT_FALSE(systems::mask_solid(L.state, 200, 50));
  EXPECT_EQ(L.assets.tile_draws, (std::vector<TileDraw>{{4, 16, 100}}));
  EXPECT_TRUE(L.assets.has_background);
  EXPECT_EQ(L.assets.fill_colour, -1);
  EXPECT_EQ(L.assets.palette, L.assets.background.palette);
}

// Screens 10 to 12 stamp record 29, a 30-pixel run, five times. One of them starts at x 256 and
// covers 256 to 285. Screen 9 stamps nothing.
TEST_F(ScreenEntry, Level7Screens10To12StampRecord29) {
  make_level(L, 7);
  enter_screen(L, 9);
  EXPECT_EQ(solid_count(L.state), 0);
  for (int screen : {10, 11, 12}) {
    enter_screen(L, screen);
    EXPECT_EQ(solid_count(L.state), 5 * 30);  // x 320 lies off the screen
    EXPECT_TRUE(systems::mask_solid(L.state, 256 + 29, 79));
  }
  // With only records 0 to 28 left, record 29 is missing and nothing is stamped.
  L.collision.resize(29);
  enter_screen(L, 10);
  EXPECT_EQ(solid_count(L.state), 0);
}

// On the level 3 surface each tile selects a record and its run length is counted, except tile 28,
// which neither stamps nor draws. The tile set is the 36 level tiles plus the 4 level-3 cave
// tiles.
TEST_F(ScreenEntry, Level3SurfaceMapsTilesAndSkips28) {
  make_level(L, 3);
  L.tile_table.screens[2].tiles = {{28, 0, 10, 0}, {4, 0, 20, 0}, {19, 0, 30, 0}, {29, 0, 40, 0}, {2, 0, 50, 0}};
  enter_screen(L, 2);
  EXPECT_EQ(solid_count(L.state), 29 + 32 + 31 + 3);
  EXPECT_FALSE(systems::mask_solid(L.state, 0, 10));
  EXPECT_EQ(L.assets.palette[1], systems::kLevel3SurfacePalette[1]);
  EXPECT_EQ(L.assets.tiles.size(), 40u);  // level tiles + the level-3 cave tiles
  EXPECT_FALSE(L.assets.has_background);
  for (const TileDraw& d : L.assets.tile_draws) EXPECT_NE(d.y, 10);
  // Screen 10 switches to the level 3 cave palette.
  enter_screen(L, 10);
  EXPECT_EQ(L.assets.palette[3], systems::kLevel3CavePalette[3]);
}

// Entering a screen moves its stored list into the live entities and empties the stored copy.
// Leaving stores the live list back.
TEST_F(ScreenEntry, SameScreenTwiceKeepsItsEntities) {
  make_level(L, 1);
  L.screen_entities[3] = {entity(2, 10, 10), entity(4, 20, 20)};
  L.screen_entities[1005] = {entity(21)};
  L.screen_entities[2001] = {entity(7)};
  enter_screen(L, 3);
  EXPECT_EQ(L.current_key, 3);
  ASSERT_EQ(L.state.entities.size(), 2u);
  EXPECT_TRUE(L.screen_entities[3].empty());
  L.state.entities[0].x = 99;
  // Entering the current screen again keeps the live list as edited instead of reloading the
  // stored one.
  enter_screen(L, 3);
  ASSERT_EQ(L.state.entities.size(), 2u);
  EXPECT_EQ(L.state.entities[0].x, 99);
  enter_screen(L, 105);  // a cave: key 1005
  EXPECT_EQ(L.current_key, 1005);
  ASSERT_EQ(L.state.entities.size(), 1u);
  EXPECT_EQ(L.screen_entities[3].size(), 2u);
  L.state.secret_flag = 1;
  // With the secret flag set, screen 101 uses key 2001 while state.screen stays 101.
  enter_screen(L, 101);  // a secret area: key 2001
  EXPECT_EQ(L.current_key, 2001);
  EXPECT_EQ(L.state.screen, 101);
  ASSERT_EQ(L.state.entities.size(), 1u);
  EXPECT_EQ(L.state.entities[0].type, 7);
  L.state.secret_flag = 0;
  enter_screen(L, 4);  // no list: empty
  EXPECT_TRUE(L.state.entities.empty());
  EXPECT_EQ(L.screen_entities[2001].size(), 1u);
}

// Entering a screen sets each woken, walking, knocked or stunned monster's frame from its frame
// fields and entity_clock. Type 38 and the hidden monster keep frame 7.
TEST_F(ScreenEntry, SwapReArmsMonsterFrames) {
  make_level(L, 1);
  core::Entity waking = entity(10);
  waking.state = 1; waking.wake_frame = 30; waking.anim = 1;
  core::Entity walking = entity(11);
  walking.state = 3; walking.base_frame = 40; walking.walk_frames = {0, 2}; walking.anim = 3;
  walking.alt_frame = 60; walking.alt_frames = {5};
  core::Entity knocked = entity(33);
  knocked.state = 4; knocked.run_frame = 70; knocked.alt_run_frame = 71;
  core::Entity stunned = entity(39);
  stunned.state = 5; stunned.stun_frame = 80; stunned.state_count = 3;
  core::Entity other = entity(38);  // not re-armed
  other.state = 5; other.stun_frame = 80; other.frame = 7;
  core::Entity hidden = entity(12);
  hidden.state = 5; hidden.stun_frame = 80; hidden.frame = 7; hidden.visible = 0;
  L.screen_entities[2] = {waking, walking, knocked, stunned, other, hidden};
  L.state.entity_clock = 20;
  enter_screen(L, 2);
  const auto& e = L.state.entities;
  EXPECT_EQ(e[0].frame, 31);
  EXPECT_EQ(e[1].frame, 42);
  EXPECT_EQ(e[2].frame, 70);
  EXPECT_EQ(e[3].frame, 81);
  EXPECT_EQ(e[4].frame, 7);
  EXPECT_EQ(e[5].frame, 7);
  // Entering the same screen again re-arms the frames again. At clock 16 the alternate frames are
  // chosen: 60 + 5 for the walker and 71 for the knocked monster.
  L.state.entity_clock = 16;
  enter_screen(L, 2);
  EXPECT_EQ(e[1].frame, 65);
  EXPECT_EQ(e[2].frame, 71);
}

// The secret area stamps one full-width floor row at y 168, 320 pixels in all. It is drawn with
// fill colour 4 and no background, using the level tiles.
TEST_F(ScreenEntry, SecretAreaFloorAndBubblesOnce) {
  make_level(L, 1);
  L.assets.tile_draws = {{1, 2, 3}};
  L.state.secret_flag = 1;
  enter_screen(L, 100);
  EXPECT_EQ(solid_count(L.state), 320);
  EXPECT_TRUE(systems::mask_solid(L.state, 0, 168));
  EXPECT_TRUE(systems::mask_solid(L.state, 319, 168));
  EXPECT_EQ(L.assets.fill_colour, 4);
  EXPECT_FALSE(L.assets.has_background);
  EXPECT_EQ(L.assets.palette[15], systems::kSecretAreaPalette[15]);
  EXPECT_EQ(L.assets.tiles.size(), L.tiles.size());
  ASSERT_EQ(L.bubbles.bubbles.size(), 60u);
  EXPECT_EQ(L.bubbles.spawned, 1);
  const std::uint32_t seed = L.bubbles.seed;
  // Moves the bubbles once, so a respawn on the second entry would show as a changed y.
  systems::update_bubbles(L.bubbles);
  const float y = L.bubbles.bubbles[0].y;
  enter_screen(L, 100);
  EXPECT_EQ(L.bubbles.bubbles[0].y, y);  // not spawned again
  EXPECT_NE(seed, systems::kBubbleSeedStart);
}

// With width 224, floor pieces of cave tile 1 are placed every 64 pixels from x -32, and tile 0
// closes the floor at x 224.
TEST_F(ScreenEntry, Level1CaveFloorPieces) {
  make_level(L, 1);
  prepare::cave_widths[2] = 224;
  L.state.cave_flag = 1;
  L.state.cave_index = 2;
  enter_screen(L, 102);
  EXPECT_EQ(solid_count(L.state), 248);
  EXPECT_EQ(L.assets.tile_draws,
            (std::vector<TileDraw>{{1, -32, 50}, {1, 32, 50}, {1, 96, 50}, {1, 160, 50}, {0, 224, 50}}));
  EXPECT_EQ(L.assets.tiles.size(), L.cave_tiles.size());
  EXPECT_EQ(L.assets.palette[8], systems::kLevel1CavePalette[8]);
  EXPECT_FALSE(L.assets.has_background);
  EXPECT_EQ(L.assets.extra_draw_count, 0);
}

// Cave index 53 has no width entry, so the mask is cleared and the floor is one piece plus the end
// piece at 32.
TEST_F(ScreenEntry, CaveOutsideTheTableGetsAClearedMaskAndOnePiece) {
  make_level(L, 5);
  L.state.cave_index = 53;
  enter_screen(L, 153);
  EXPECT_EQ(solid_count(L.state), 0);
  EXPECT_EQ(L.assets.tile_draws, (std::vector<TileDraw>{{1, -32, 50}, {0, 32, 50}}));
  EXPECT_EQ(L.assets.palette[4], systems::kLevel5CavePalette[4]);
  // With cave tile 1 gone, no pieces are drawn at all.
  L.cave_tiles.resize(1);
  enter_screen(L, 153);
  EXPECT_TRUE(L.assets.tile_draws.empty());
}

// The level 7 cave draws level tiles 29 to 31 instead of the cave tiles. Removing tile 31 leaves
// no draws at all.
TEST_F(ScreenEntry, Level7CavePieces) {
  make_level(L, 7);
  prepare::cave_widths[0] = 128;
  L.state.cave_index = 0;
  enter_screen(L, 100);
  EXPECT_EQ(L.assets.tile_draws, (std::vector<TileDraw>{{29, -16, 87}, {31, 0, 50}, {29, 48, 87}, {31, 64, 50}, {30, 112, 87}}));
  EXPECT_EQ(solid_count(L.state), 152);
  EXPECT_EQ(L.assets.palette[13], systems::kLevel7CavePalette[13]);
  L.tiles.resize(31);
  enter_screen(L, 100);
  EXPECT_TRUE(L.assets.tile_draws.empty());
}

// Level 3 cave screen 101 is built from level3_tables.first and 102 from level3_tables.second.
TEST_F(ScreenEntry, Level3CaveFromItsTables) {
  make_level(L, 3);
  L.level3_tables.first = {{5, 16, 100, 0}, {0, 32, 100, 0}, {31, 48, 100, 0}, {40, 64, 100, 0}};
  L.level3_tables.second = {{2, 0, 0, 0}};
  enter_screen(L, 101);
  // Tile 5 stamps record 4 (5 px); tile 0 selects no record; 31 draws tile 34; 40 + 3 is past the sheet.
  EXPECT_EQ(solid_count(L.state), 5);
  EXPECT_EQ(L.assets.tile_draws, (std::vector<TileDraw>{{4, 16, 100}, {-1, 32, 100}, {34, 48, 100}}));
  EXPECT_EQ(L.assets.tiles.size(), 40u);
  enter_screen(L, 102);
  EXPECT_EQ(L.assets.tile_draws, (std::vector<TileDraw>{{1, 0, 0}}));
  EXPECT_EQ(L.assets.palette[4], systems::kLevel3CavePalette[4]);
}

// build_screen_view writes only into the given assets and view. It starts view from fresh state,
// so the preset score goes back to 0, yet it copies food_count from the live level.
TEST_F(ScreenEntry, ScreenViewLeavesTheLiveStateAlone) {
  make_level(L, 1);
  L.tile_table.screens[5].tiles = {{3, 0, 0, 0}};
  core::Entity gone = entity(2);
  gone.active = 0;
  L.screen_entities[5] = {entity(2), entity(10), entity(18), gone, entity(37), entity(9)};
  enter_screen(L, 0);
  L.state.food_count = 12;
  const auto mask = L.state.collision_mask;
  LevelRenderAssets assets;
  systems::SystemsState view;
  view.score = 5;
  build_screen_view(L, 5, assets, view);
  EXPECT_EQ(assets.tile_draws, (std::vector<TileDraw>{{3, 0, 0}}));
  EXPECT_EQ(view.screen, 5);
  EXPECT_EQ(view.level, 1);
  EXPECT_EQ(view.food_count, 12);
  EXPECT_EQ(view.player_sprite, -1);
  EXPECT_EQ(view.score, 0);
  // Only three of the six entities reach the view, and type 37 is the third.
  ASSERT_EQ(view.entities.size(), 3u);
  EXPECT_EQ(view.entities[2].type, 37);
  EXPECT_EQ(L.state.screen, 0);
  EXPECT_EQ(L.current_key, 0);
  EXPECT_EQ(L.state.collision_mask, mask);
}

// collect_screen_entities returns a screen's list as it would be entered. A monster goes back to
// its home position, shown, with anim 0 and frame base_frame + walk_frames[0] (40 + 3 = 43).
// Entities that are dead without respawns or inactive are dropped, as is the type 2 entity.
TEST_F(ScreenEntry, CollectScreenEntitiesPlacesMonstersAtHome) {
  make_level(L, 1);
  core::Entity m = entity(10, 50, 60);
  m.home_x = 5; m.home_y = 6; m.base_frame = 40; m.walk_frames = {3, 1}; m.anim = 4; m.visible = 0;
  core::Entity dead = m;
  dead.state = 6;
  core::Entity returning = dead;
  returning.respawns = 1;
  core::Entity inactive = m;
  inactive.active = 0;
  core::Entity empty_list = m;
  empty_list.walk_frames.clear();
  L.screen_entities[7] = {m, dead, returning, inactive, entity(2), empty_list};
  const auto out = collect_screen_entities(L, 7);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].x, 5); EXPECT_EQ(out[0].y, 6);
  EXPECT_EQ(out[0].visible, 1); EXPECT_EQ(out[0].anim, 0); EXPECT_EQ(out[0].frame, 43);
  EXPECT_EQ(out[1].respawns, 1);
  // With an empty walk list the frame is the base frame alone.
  EXPECT_EQ(out[2].frame, 40);
  EXPECT_TRUE(collect_screen_entities(L, 12).empty());
}

// MonsterWakePreview wakes only the idle monster near the player: state 1, shown, wake_frame, dir
// 1. Monsters farther down or already walking are left alone. restore puts back state, visibility
// and frame, and empties the preview.
TEST_F(ScreenEntry, WakePreviewIsRestored) {
  make_level(L, 1);
  core::Entity idle = entity(12, 100, 95);
  idle.visible = 0; idle.wake_frame = 33; idle.frame = 5;
  core::Entity far = idle;
  far.y = 140;
  core::Entity walking = idle;
  walking.state = 3;
  L.state.entities = {idle, far, walking};
  L.state.player_x = 90;
  L.state.player_y = 100;
  MonsterWakePreview preview(L);
  EXPECT_EQ(preview.size(), 1u);
  EXPECT_EQ(L.state.entities[0].state, 1);
  EXPECT_EQ(L.state.entities[0].visible, 1);
  EXPECT_EQ(L.state.entities[0].frame, 33);
  EXPECT_EQ(L.state.entities[0].dir, 1);
  EXPECT_EQ(L.state.entities[1].state, 0);
  preview.restore();
  EXPECT_EQ(L.state.entities[0].state, 0);
  EXPECT_EQ(L.state.entities[0].visible, 0);
  EXPECT_EQ(L.state.entities[0].frame, 5);
  EXPECT_EQ(preview.size(), 0u);
  L.state.player_x = 2;  // too close to the left edge
  MonsterWakePreview none(L);
  EXPECT_EQ(none.size(), 0u);
  // restore is called after the live list has been emptied; the test only requires that call to
  // return.
  MonsterWakePreview shrink(L);
  L.state.entities.clear();
  shrink.restore();
}

}  // namespace
}  // namespace vardoke::presentation
