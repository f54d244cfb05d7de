#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/game_rng.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/loaded_fixture.h"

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

TEST_F(LevelStart, StartState) {
  L.state.energy = 2;
  L.state.hurt_timer = 0;
  L.state.climbing = 1;
  L.state.respawn_cave = 4;
  L.state.lives = 7;
  place_level_start(L, 1, 0);
  const systems::SystemsState& s = L.state;
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.intro_countdown, 17);
  EXPECT_EQ(s.player_x, 100);
  EXPECT_EQ(s.player_y, 66);
  EXPECT_EQ(s.respawn_x, 100);
  EXPECT_EQ(s.respawn_y, 66);
  EXPECT_EQ(s.respawn_screen, 0);
  EXPECT_EQ(s.respawn_cave, -1);
  EXPECT_EQ(s.respawn_secret, -1);
  EXPECT_EQ(s.energy, 10);
  EXPECT_EQ(s.hurt_timer, 40);
  EXPECT_EQ(s.climbing, 0);
  EXPECT_EQ(s.frame_counter, 1);
  EXPECT_EQ(s.player_y_vel, 20);
  EXPECT_EQ(s.lives, 7);  // carried between levels, not reset here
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
    EXPECT_EQ(load_level("/nonexistent-folder", *level, internal, 0).failure, LevelLoadFailure::NoSuchLevel);
  }
  ::testing::internal::CaptureStderr();
  const LevelLoadReport report = load_level("/nonexistent-folder", *level, 1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(report.failure, LevelLoadFailure::MissingGame);
  EXPECT_EQ(describe_level_load_failure(report, "/nonexistent-folder"), "");
}

}  // namespace
}  // namespace vardoke::presentation
