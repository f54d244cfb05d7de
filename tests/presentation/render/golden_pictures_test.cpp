// The worked examples of the drawing as golden pictures: composed screens of every synthetic level at
// 1x and 2x, the entity and player rules, the HUD, the debug overlays and the sprite primitives.
#include "presentation/render/golden_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "prepare/game_archives.h"
#include "presentation/level/level_loading.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/debug_overlays.h"
#include "presentation/render/entity_layer.h"
#include "presentation/render/level_hud.h"
#include "presentation/render/render_fixtures.h"
#include "presentation/render/world_frame.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testing::GoldenKind;

// Kept at namespace scope so that the pointer handed to make_canvas_target for scale-2 targets
// stays valid for the whole test.
const std::string kNative = "native";

// Loads levels 1, 3, 5 and 7 of a synthetic game once per suite and shares them across every test.
// Each test then clears the background cache first, so backgrounds cached by an earlier test
// cannot change its pictures.
class GoldenPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static members cannot own the directory through the fixture's lifetime, so it is allocated
    // here and deleted in TearDownTestSuite.
    dir_ = new testkit::TempDir();
    const auto game = testkit::write_synthetic_game(dir_->path() / "game");
    for (const int level : {1, 3, 5, 7}) {
      auto loaded = std::make_unique<Loaded>();
      // ASSERT_TRUE returns from this function on failure, so later levels stay unloaded and
      // level() throws std::out_of_range for them.
      ASSERT_TRUE(load_level(game, prepare::open_game_archives(game), *loaded, level, 0)) << level;
      levels_[level] = std::move(loaded);
    }
  }
  static void TearDownTestSuite() {
    // The levels are cleared before the directory they were loaded from is deleted.
    levels_.clear();
    delete dir_;
  }
  void SetUp() override { clear_background_cache(); }

  // Uses at(), so any number other than 1, 3, 5 or 7 throws instead of inserting a null entry.
  static Loaded& level(int internal) { return *levels_.at(internal); }

  // The level's start screen without its entities, at scale 1, with `edit` applied to a copy of the state.
  static FrameBuffer scene(int internal, const std::function<void(systems::SystemsState&)>& edit, bool player = true) {
    Loaded& l = level(internal);
    // The copy keeps the shared loaded state untouched for the other tests.
    systems::SystemsState s = l.state;
    s.entities.clear();
    s.intro_countdown = 0;
    edit(s);
    FrameBuffer f;
    RenderTarget t = make_frame_target(f);
    compose_world_frame(t, s, l.assets, player);
    return f;
  }

  // Several player states over one background, the player moved `step` pixels right each time.
  static FrameBuffer players(int internal, int count, int step,
                             const std::function<void(systems::SystemsState&, int)>& edit) {
    // The background is drawn once without the player; every pass below draws onto the same
    // buffer, so all states pile up in one picture.
    FrameBuffer f = scene(internal, [](systems::SystemsState&) {}, false);
    Loaded& l = level(internal);
    for (int i = 0; i < count; ++i) {
      systems::SystemsState s = l.state;
      s.entities.clear();
      // With step 40 and eight states, the players stand at x = 8, 48, ..., 288.
      s.player_x = 8 + i * step;
      s.player_y = 100;
      s.hurt_timer = 0;  // the level start's blink would cover every picture
      edit(s, i);
      // A fresh target over the same buffer for each pass, so nothing drawn before is cleared.
      RenderTarget t = make_frame_target(f);
      draw_entities(t, s, l.assets, true);
    }
    return f;
  }

  static void expect_golden(const std::string& name, const FrameBuffer& picture, GoldenKind kind = GoldenKind::Png) {
    const std::string problem = testing::check_golden_picture(name, picture, kind);
    EXPECT_TRUE(problem.empty()) << problem;
  }

  static inline testkit::TempDir* dir_ = nullptr;
  static inline std::map<int, std::unique_ptr<Loaded>> levels_;
};

// For each level, the native frame with its HUD is checked as a PNG. The 640x400 frame, built
// through the level's hd_cache without a HUD, is checked by hash.
TEST_F(GoldenPictures, ComposedScreensOfEveryLevelAtOneAndTwoTimes) {
  for (const int internal : {1, 3, 5, 7}) {
    Loaded& l = level(internal);
    FrameBuffer native;
    RenderTarget t = make_frame_target(native);
    compose_world_frame(t, l.state, l.assets, true);
    draw_level_hud(native, l.state, l.font, l.assets.sprites, l.assets.palette, false);
    expect_golden("screen_level" + std::to_string(internal) + "_x1", native);

    FrameBuffer hd(640, 400);
    RenderTarget th = make_canvas_target(hd, 2, &l.hd_cache, &kNative);
    compose_world_frame(th, l.state, l.assets, true);
    expect_golden("screen_level" + std::to_string(internal) + "_x2", hd, GoldenKind::Hash);
  }
}

TEST_F(GoldenPictures, MonstersPlatformsAndObjects) {
  // The two entities differ only in x and frame, so the picture isolates what the frame alone
  // changes.
  expect_golden("stunned_stars", scene(1, [](systems::SystemsState& s) {
    core::Entity e;
    e.type = static_cast<std::uint8_t>(core::EntityType::RedDino);
    e.x = 100;
    e.y = 120;
    e.stun_frame = 165;
    e.frame = 166;
    e.probe_dy = 30;
    e.state = 5;
    e.state_count = 3;
    e.flip = 1;  // never mirrored while stunned
    s.entities.push_back(e);
    e.x = 200;
    e.frame = 165;  // the plain stun frame: no stars
    s.entities.push_back(e);
  }, false));
  for (const int internal : {1, 3}) {
    expect_golden("platforms_level" + std::to_string(internal), scene(internal, [](systems::SystemsState& s) {
      core::Entity e;
      e.type = static_cast<std::uint8_t>(core::EntityType::Platform);
      e.x = 140;
      e.y = 0;
      e.param_d = 90;
      s.entities.push_back(e);
    }, false));
  }
  // Sets the carrier, hazard, projectile and one popup on screen 12 of level 5, so all of them
  // appear in a single picture.
  expect_golden("objects_level5_screen12", scene(5, [](systems::SystemsState& s) {
    s.screen = 12;
    s.carrier_x = 40;
    s.carrier_y = 60;
    s.hazard_dir = 1;
    s.hazard_x = 200;
    s.hazard_y = 80;
    s.projectile_dir = 2;
    s.projectile_x = 240;
    s.projectile_y = 80;
    s.popups[0] = {10, 150, 50, 33, 0, 0, 1};
  }, false));
}

TEST_F(GoldenPictures, ClubRowsWithAndWithoutTheAxe) {
  // For i = 0..7 this walks every combination once: club_flag alternates 1, 2; has_axe is 0, 0, 1,
  // 1, 0, 0, 1, 1; and the last four face left.
  expect_golden("club_rows", players(1, 8, 40, [](systems::SystemsState& s, int i) {
    s.club_flag = 1 + (i & 1);
    s.has_axe = (i >> 1) & 1;
    s.facing_left = i >= 4;
  }));
}

TEST_F(GoldenPictures, PoseBrightnessAndExitFade) {
  expect_golden("pose_brightness", players(1, 9, 34, [](systems::SystemsState& s, int i) {
    s.enhanced = 1;
    // Pose frames run from 9 down to 1 across the row, and the exit fade below runs from 15 down
    // to 1.
    s.player_pose_frames = 9 - i;
  }));
  expect_golden("exit_fade", players(1, 15, 20, [](systems::SystemsState& s, int i) { s.exit_fade = 15 - i; }));
}

TEST_F(GoldenPictures, HurtMarker) {
  // The five players are timer 20 blinking, timer 10 not blinking, timer 10 blinking, timer 20
  // blinking while climbing, and timer 0.
  expect_golden("hurt_marker", players(1, 5, 60, [](systems::SystemsState& s, int i) {
    const int timers[] = {20, 10, 10, 20, 0};
    s.hurt_timer = timers[i];
    s.hurt_blink = i == 1 ? 0 : 1;
    s.climbing = i == 3;
  }));
}

TEST_F(GoldenPictures, HudCases) {
  Loaded& l = level(1);
  struct Case {
    int score, food, lives, timer, energy;
  } cases[] = {{1234, 23, 3, 10, 7}, {1500000, 60, 0, 11, 13}, {-5, 0, -1, 0, 0}, {42, 46, 12, 120, 10}};
  // Four 20-row bands of 320 pixels, one per case.
  FrameBuffer strip(320, 20 * 4);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    systems::SystemsState s = l.state;
    s.score = cases[k].score;
    s.food_count = cases[k].food;
    s.lives = cases[k].lives;
    s.timer = cases[k].timer;
    s.energy = cases[k].energy;
    s.intro_countdown = 0;
    FrameBuffer f;
    draw_level_hud(f, s, l.font, l.assets.sprites, l.assets.palette, false);
    // Copies the first 20 rows of each case's frame into band k; for k = 2 the band starts at row
    // 40.
    std::copy_n(f.rgba.begin(), 320 * 20 * 4, strip.rgba.begin() + static_cast<std::ptrdiff_t>(k * 320 * 20 * 4));
  }
  expect_golden("hud_cases", strip);
}

TEST_F(GoldenPictures, DebugOverlays) {
  Loaded& l = level(1);
  systems::SystemsState s = l.state;
  // A one-row platform, a solid block and the floor line.
  for (int x = 100; x < 180; ++x) s.collision_mask[static_cast<std::size_t>(120 * 40 + x / 8)] |= 0x80 >> (x % 8);
  for (int y = 140; y < 150; ++y) {
    for (int x = 220; x < 240; ++x) s.collision_mask[static_cast<std::size_t>(y * 40 + x / 8)] |= 0x80 >> (x % 8);
  }
  for (int x = 0; x < 320; ++x) s.collision_mask[static_cast<std::size_t>(170 * 40 + x / 8)] |= 0x80 >> (x % 8);
  for (const int scale : {1, 2}) {
    FrameBuffer f(320 * scale, 200 * scale);
    // Scale 1 draws without the HD cache and is kept as a PNG; scale 2 uses the level's cache and
    // is kept as a hash.
    RenderTarget t = make_canvas_target(f, scale, scale > 1 ? &l.hd_cache : nullptr, scale > 1 ? &kNative : nullptr);
    compose_world_frame(t, s, l.assets, true);
    draw_collision_overlay(f, s, scale);
    draw_entity_rings(f, s, l.assets.sprites, scale);
    expect_golden("debug_overlays_x" + std::to_string(scale), f, scale > 1 ? GoldenKind::Hash : GoldenKind::Png);
  }
}

TEST_F(GoldenPictures, SpritePrimitives) {
  const auto palette = testing::test_palette();
  const auto ten = testing::test_palette(10);
  const auto ball = testing::make_sprite(6, 6, [] {
    std::vector<std::uint16_t> p(36);
    // The low byte cycles through 2..14 across the 36 pixels, so some of them reach the indices 10
    // and above.
    for (int i = 0; i < 36; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x100 | (i % 13 + 2));
    return p;
  }());
  FrameBuffer f(64, 24);
  RenderTarget t = make_frame_target(f);
  t.draw_sprite(ball, palette, -3, 1, false);     // clipped at the left edge
  t.draw_sprite(ball, ten, 6, 1, false);          // indices 10 and above show magenta
  t.draw_sprite(ball, palette, 14.5f, 1, true);   // halves go away from zero, mirrored
  t.draw_sprite_hollow(testing::make_sprite(3, 3, {0x104, 0x104, 0x104, 0x104, 0x10E, 0x104, 0x104, 0x104, 0x104}),
                       palette, 24, 1);
  // A 10x10 red image at alpha 128, so each blend over it can be seen.
  enhance::HdImage glass{std::vector<std::uint8_t>(10 * 10 * 4, 0), 10, 10};
  for (std::size_t i = 0; i < glass.rgba.size(); i += 4) glass.rgba[i] = 255, glass.rgba[i + 3] = 128;
  const std::vector<PixelRect> rects = {{30, 10, 38, 20}, {34, 10, 44, 20}};
  // Set only after the sprites have been drawn, so only the blit below is clipped. The vector must
  // outlive every draw through t.
  t.clip_rects = &rects;
  t.blit_image(glass, 30, 10, 1);  // the overlap is blended twice
  expect_golden("sprite_primitives", f);
}

}  // namespace
}  // namespace vardoke::presentation
