#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/game_rng.h"
#include "prepare/game_archives.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/loaded_fixture.h"
#include "presentation/level/save_layout.h"
#include "presentation/level/save_state.h"
#include "presentation/level/screen_entry.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {
namespace {

class LevelStart : public ::testing::Test {
 protected:
  LevelStart() {
    testing::make_level(L, 1);
    L.objects = {{{3, {10, 20}}}, {}, {{2, {1, 2}}, {8, {1, 2, 3, 4, 5, 6}}}};
    L.cave_objects = {{{21, {4, 100, 120}}}, {{9, {7, 8}}}};
    L.secret_objects = {{{7, {5, 6, 1}}}};
  }
  std::unique_ptr<Loaded> owner_ = std::make_unique<Loaded>();
  Loaded& L = *owner_;
};

TEST_F(LevelStart, EntityListsUnderTheirKeys) {
  L.state.entities = {core::Entity{}};  // a live list from an earlier run is dropped
  L.current_key = 5;
  L.bubbles.spawned = 1;
  L.hd_cache.images[1] = enhance::HdImage{};
  L.hd_cache.sprite_keys[2] = 3;
  core::reset_game_rng();
  EXPECT_EQ(place_level_start(L, 1, 0), 0);
  std::vector<int> keys;
  for (const auto& [key, list] : L.screen_entities) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 1000, 1001, 2000}));
  EXPECT_EQ(L.screen_entities[2].size(), 3u);  // the balloon record gives two
  EXPECT_EQ(L.screen_entities[1000][0].hits, 4);
  EXPECT_EQ(L.screen_entities[1001][0].param_c, 346 % 5 + 16);  // screens first, then caves
  EXPECT_TRUE(L.state.entities.empty());
  EXPECT_EQ(L.current_key, -1);
  EXPECT_EQ(L.bubbles.spawned, 0);
  EXPECT_EQ(L.hd_cache.size(), 0u);
  EXPECT_TRUE(L.hd_cache.sprite_keys.empty());
}

// Every field a save stores set to 123, a value no level start gives: a level that has been played.
void play_every_saved_field(systems::SystemsState& s) {
  const auto dirty = [](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(123); };
  save_layout::for_each_player_slot(s, [&](std::size_t, auto& field) { dirty(field); });
  save_layout::for_each_header_field(s, [&](std::size_t, save_layout::Kind, auto& field) { dirty(field); });
  s.god_mode = 1;
  s.enhanced = 1;
}

// The next level reads the player's run state from the level start, never from the level played
// before: every field the start owns is reset however the state was left, and lives and score are the
// carried values. (The rest of the state - timer, food, caves, carrier - comes from the fresh `Loaded`
// every runner builds for each level; the start does not own it.)
TEST(LevelStartOverAPlayedState, ResetsWhatTheNextLevelReads) {
  for (const int internal : {1, 3, 5, 7}) {
    auto owner = std::make_unique<Loaded>();
    Loaded& level = *owner;
    testing::make_level(level, internal);
    play_every_saved_field(level.state);
    place_level_start(level, internal, 0);
    apply_level_start(level, {.lives = 5, .score = 1234});
    const systems::SystemsState& s = level.state;
    const LevelRow row = *find_level_row(internal);
    struct Expected {
      const char* name;
      std::int64_t value;
      std::int64_t start;
    };
    const Expected fields[] = {
        {"level", s.level, internal}, {"intro_countdown", s.intro_countdown, 17},
        {"player_x", s.player_x, row.start_x}, {"player_y", s.player_y, row.start_y},
        {"player_y_vel", s.player_y_vel, 20}, {"facing_left", s.facing_left, 0}, {"walk_frame", s.walk_frame, 0},
        {"sprite_dx", s.sprite_dx, 0}, {"sprite_dy", s.sprite_dy, 0}, {"club_flag", s.club_flag, 0},
        {"attack_held", s.attack_held, 0}, {"axe_flag", s.axe_flag, 0}, {"climbing", s.climbing, 0},
        {"cave_warp_freeze", s.cave_warp_freeze, 0}, {"freeze_blink", s.freeze_blink, 0},
        {"hurt_timer", s.hurt_timer, 40}, {"hurt_blink", s.hurt_blink, 0}, {"energy", s.energy, 10},
        {"on_platform", s.on_platform, 0}, {"death_flag", s.death_flag, 0}, {"ghost_frames", s.ghost_frames, 0},
        {"death_x", s.death_x, 0}, {"death_y", s.death_y, 0}, {"saved_jump_power", s.saved_jump_power, 0},
        {"respawn_x", s.respawn_x, row.start_x}, {"respawn_y", s.respawn_y, row.start_y},
        {"respawn_screen", s.respawn_screen, 0}, {"respawn_cave", s.respawn_cave, -1},
        {"respawn_secret", s.respawn_secret, -1}, {"respawn_carried", s.respawn_carried, 0},
        {"frame_counter", s.frame_counter, 1}, {"lives", s.lives, 5}, {"score", s.score, 1234},
        {"god_mode", s.god_mode, 0}, {"enhanced", s.enhanced, 0},
    };
    for (const Expected& f : fields) EXPECT_EQ(f.value, f.start) << f.name << " of internal level " << internal;
  }
}

// What god mode, the forced food and enhanced mode put into a level started without a save.
TEST_F(LevelStart, GodForcedFoodAndTheEnhancedExitFade) {
  struct Case {
    bool god;
    std::int32_t force_food;
    bool enhanced;
    std::int32_t energy, lives, food, exit_fade;
  };
  const Case cases[] = {
      {false, -1, false, 10, 4, 12, 0},
      {true, -1, false, 999, 99, systems::kFullFood, 0},
      {true, 7, false, 999, 99, 7, 0},  // the forced food wins over god's full food
      {false, 0, false, 10, 4, 0, 0},   // 0 is a forced value too
      {false, -1, true, 10, 4, 12, 15},
  };
  for (const Case& c : cases) {
    L.state.food_count = 12;
    L.state.exit_fade = 0;
    place_level_start(L, 1, 0);
    apply_level_start(L, {.lives = 4, .god = c.god, .enhanced = c.enhanced, .force_food = c.force_food});
    const systems::SystemsState& s = L.state;
    const std::string label = "god " + std::to_string(c.god) + " food " + std::to_string(c.force_food);
    EXPECT_EQ(s.energy, c.energy) << label;
    EXPECT_EQ(s.lives, c.lives) << label;
    EXPECT_EQ(s.food_count, c.food) << label;
    EXPECT_EQ(s.god_mode, c.god ? 1 : 0) << label;
    EXPECT_EQ(s.exit_fade, c.exit_fade) << label;
    if (c.exit_fade > 0) {
      EXPECT_EQ(s.exit_from_x, s.player_x);
      EXPECT_EQ(s.exit_from_y, s.player_y);
    }
  }
}

// With HD text the status band gives way to the HD HUD: the picture's top 9 rows take its first
// pixel's colour and the band is emptied; without it both stay.
TEST_F(LevelStart, HdTextClearsTheTopBand) {
  for (const bool hd : {false, true}) {
    L.assets.background.width = 320;
    L.assets.background.height = 10;
    L.assets.background.pixels.assign(3200, 5);
    L.assets.background.pixels[0] = 9;
    L.assets.status_band.assign(320 * 9 * 4, 1);
    place_level_start(L, 1, 0);
    apply_level_start(L, {.enhanced = true, .hd_text = hd});
    const auto& pixels = L.assets.background.pixels;
    EXPECT_EQ(hd, L.assets.hd_hud);
    EXPECT_EQ(hd, L.assets.mirror_top_band);
    EXPECT_EQ(hd ? 9 : 5, pixels[2879]) << hd;
    EXPECT_EQ(5, pixels[2880]);
    EXPECT_EQ(hd, L.assets.status_band.empty());
  }
}

// Enhanced level 5 lines up the tile-7 row of surface screens 9 to 18 with screen 9's.
TEST_F(LevelStart, EnhancedLevel5AlignsTheSurfaceRow) {
  testing::make_level(L, 5);
  L.tile_table.screens[9].tiles = {{7, 0, 120, 0}, {7, 48, 136, 0}, {3, 0, 40, 0}};
  for (const bool enhanced : {false, true}) {
    L.surface_row = -1;
    place_level_start(L, 5, 0);
    L.state.screen = 10;
    L.assets.tile_draws = {{7, 0, 100}, {7, 48, 104}};
    apply_level_start(L, {.enhanced = enhanced});
    EXPECT_EQ(enhanced ? 136 : -1, L.surface_row);
    EXPECT_EQ(enhanced ? 136 : 100, L.assets.tile_draws[0].y);
  }
}

// A resumed level holds every field its save carries - the generator too - whatever the carried
// lives and score, god mode or the forced food say, and an enhanced resume starts no exit fade.
TEST_F(LevelStart, AResumedSaveKeepsEverySavedField) {
  enter_screen(L, place_level_start(L, 1, 0));
  play_every_saved_field(L.state);
  systems::SystemsState& played = L.state;
  played.level = 1;
  played.screen = 2;  // a screen of the level, outside any cave or secret area
  played.cave_flag = played.secret_flag = 0;
  played.cave_index = played.secret_index = -1;
  enter_screen(L, 2);
  core::set_game_rng_state(0xC0FFEEu);
  const SaveState save = capture_save_state(L, 1);

  auto owner = std::make_unique<Loaded>();
  Loaded& fresh = *owner;
  testing::make_level(fresh, 1);
  fresh.objects = L.objects;
  fresh.cave_objects = L.cave_objects;
  fresh.secret_objects = L.secret_objects;
  core::reset_game_rng();
  enter_screen(fresh, place_level_start(fresh, 1, 0));
  apply_level_start(fresh, {.lives = 1, .score = 2, .god = true, .enhanced = true, .force_food = 7, .resume = &save});
  const SaveState back = capture_save_state(fresh, 1);
  for (std::size_t at = 0; at < kSaveHeaderSize; at += 4) {
    EXPECT_EQ(save_layout::get_i32(back.header, at), save_layout::get_i32(save.header, at)) << "header offset " << at;
  }
  EXPECT_EQ(back.entities, save.entities);
  EXPECT_EQ(back.screens, save.screens);
  EXPECT_EQ(back.current_key, save.current_key);
  EXPECT_EQ(fresh.state.god_mode, 1);  // not saved: the run's own switches
  EXPECT_EQ(fresh.state.enhanced, 1);
  EXPECT_EQ(fresh.state.exit_fade, 0);
}

TEST_F(LevelStart, StartScreenClampsAndClearsTheCountdown) {
  EXPECT_EQ(place_level_start(L, 1, 99), 18);
  EXPECT_EQ(L.state.intro_countdown, 0);
  EXPECT_EQ(place_level_start(L, 1, -4), 0);
  EXPECT_EQ(L.state.intro_countdown, 17);
  EXPECT_EQ(place_level_start(L, 1, 5), 5);
  EXPECT_EQ(L.state.intro_countdown, 0);
}

TEST_F(LevelStart, StartPositionFromText) {
  struct Case {
    const char* value;
    int x, y;
  };
  for (const Case& c : {Case{"12,34", 12, 34}, Case{"-5,7", -5, 7}, Case{" 12, +34 ", 12, 34}, Case{"12", 100, 66},
                        Case{"a,b", 100, 66}, Case{"12,", 100, 66}, Case{"12,34,56", 100, 66}, Case{"", 100, 66},
                        Case{nullptr, 100, 66}}) {
    place_level_start(L, 1, 0, parse_start_position(c.value));
    EXPECT_EQ(L.state.player_x, c.x) << (c.value ? c.value : "(null)");
    EXPECT_EQ(L.state.player_y, c.y) << (c.value ? c.value : "(null)");
    EXPECT_EQ(L.state.respawn_x, 100);
    EXPECT_EQ(L.state.respawn_y, 66);
  }
}

TEST(StatusBand, CutFromTheTopRows) {
  formats::Pc1Image picture;
  picture.width = 320;
  picture.height = 10;
  picture.palette = {{0, 0, 0}, {10, 20, 30}};
  picture.pixels.assign(320 * 10, 5);
  picture.pixels[1] = 1;
  picture.pixels[2] = 9;  // past the palette: black
  picture.pixels[320 * 9] = 1;  // row 9 is not part of the band
  const auto band = cut_status_band(picture);
  ASSERT_EQ(band.size(), 11520u);
  EXPECT_EQ((std::vector<std::uint8_t>(band.begin(), band.begin() + 12)),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 10, 20, 30, 255, 0, 0, 0, 255}));
  int opaque = 0;
  for (std::size_t i = 3; i < band.size(); i += 4) opaque += band[i] == 255;
  EXPECT_EQ(opaque, 2);
  picture.width = 319;
  EXPECT_TRUE(cut_status_band(picture).empty());
  picture.width = 320;
  picture.height = 8;
  EXPECT_TRUE(cut_status_band(picture).empty());
  picture.height = 9;
  picture.pixels.resize(100);  // a short picture reads as index 0
  EXPECT_EQ(cut_status_band(picture).size(), 11520u);
}

static_assert(std::is_move_assignable_v<Loaded>, "a reload moves a fresh Loaded over the old one");

TEST(LoadLevel, EmptyLookupIsAnError) {
  auto level = std::make_unique<Loaded>();
  level->row = *find_level_row(1);
  const std::vector<std::uint8_t> exe;
  EXPECT_THROW((void)load_level_graphics(*level, exe, MemberLookup{}, 1), std::bad_function_call);
  EXPECT_THROW((void)load_level_layout(*level, exe, MemberLookup{}, 1), std::bad_function_call);
}

TEST(LoadLevel, BossLevelsAndMissingFoldersFail) {
  const std::unique_ptr<Loaded> level = std::make_unique<Loaded>();
  for (int internal : {2, 4, 6, 0, 8}) {
    EXPECT_EQ(load_level("/nonexistent-folder", prepare::open_game_archives("/nonexistent-folder"), *level, internal, 0).failure, LevelLoadFailure::NoSuchLevel);
  }
  ::testing::internal::CaptureStderr();
  const LevelLoadReport report = load_level("/nonexistent-folder", prepare::open_game_archives("/nonexistent-folder"), *level, 1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(report.failure, LevelLoadFailure::MissingGame);
  EXPECT_EQ(describe_level_load_failure(report, "/nonexistent-folder"),
            "vardoke: /nonexistent-folder: no FLINTVAL.EXE or FLVL.SQZ\n");
}

TEST(DisplayLevels, MapToInternalLevels) {
  struct Row { std::int32_t display; std::int32_t internal; bool boss; std::int32_t platform; };
  const Row rows[] = {{0, 0, false, 0}, {1, 1, false, 1}, {2, 2, true, 0}, {3, 5, false, 5}, {4, 4, true, 0},
                      {5, 3, false, 3}, {6, 6, true, 0}, {7, 7, false, 7}, {8, 0, false, 0}, {-1, 0, false, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.internal, internal_level_for(r.display)) << r.display;
    EXPECT_EQ(r.boss, is_boss_level(internal_level_for(r.display))) << r.display;
    EXPECT_EQ(r.platform, platform_internal_level(r.display)) << r.display;
  }
}

TEST(DisplayLevels, FoodIsShortOnlyOnAPlatformLevelsExitScreen) {
  struct Row { std::int32_t level, screen, food; bool short_of_food; };
  const Row rows[] = {{1, 18, 44, true},  {1, 18, 45, false}, {1, 17, 0, false}, {3, 17, 44, true},
                      {3, 18, 0, false},  {5, 18, 0, true},   {7, 18, 10, true}, {7, 17, 10, false},
                      {2, 18, 0, false},  {4, 17, 0, false},  {6, 18, 0, false}, {0, 18, 0, false}};
  for (const Row& r : rows) {
    systems::SystemsState state;
    state.level = r.level;
    state.screen = r.screen;
    state.food_count = r.food;
    EXPECT_EQ(food_short_at_exit(state), r.short_of_food) << r.level << " " << r.screen << " " << r.food;
  }
}

}  // namespace
}  // namespace vardoke::presentation
