// The arena drawing of the synthetic game's three arenas against golden pictures (one per case; the
// routines draw over the arena frame), and the HUD strip, its erase and the HD HUD as pixels.
// VARDOKE_UPDATE_GOLDENS=1 rewrites the pictures; a mismatch writes the actual picture beside its golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "presentation/arena/arena_draw.h"
#include "presentation/arena/arena_hud.h"
#include "presentation/render/hd_text.h"
#include "support/golden_switch.h"
#include "support/png_io.h"
#include "support/synthetic_boss_assets.h"
#include "support/temp_dir.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

// VARDOKE_TEST_SOURCE_DIR is a macro the build defines. The goldens live in the source tree, not
// in the build folder.
std::filesystem::path golden_dir() { return std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests/presentation/arena/goldens"; }

// In update mode the helper writes the picture and returns without comparing. Otherwise the golden
// must exist and its RGBA bytes must equal the frame's. Vector equality also fails on a different
// size. On a mismatch the actual picture is written next to the golden, ignoring whether the write
// succeeds, and a non-fatal failure lets the remaining cases run.
void expect_golden(const FrameBuffer& frame, const std::string& name) {
  const testkit::RgbaPicture actual{frame.rgba, frame.width, frame.height};
  const auto path = golden_dir() / (name + ".png");
  if (testkit::updating_goldens()) {
    std::filesystem::create_directories(golden_dir());
    ASSERT_TRUE(testkit::write_png(path, actual));
    return;
  }
  const auto golden = testkit::read_png(path);
  ASSERT_TRUE(golden.has_value()) << path;
  if (golden->rgba != actual.rgba) {
    static_cast<void>(testkit::write_png(golden_dir() / (name + "-actual.png"), actual));
    ADD_FAILURE() << name << " differs from its golden";
  }
}

struct DrawCase {
  const char* name;
  std::int32_t level;
  // `set_up` may be left empty; the loop calls it only when it is set.
  std::function<void(systems::BossFight&)> set_up;
  std::function<void(RenderTarget&, const BossAssets&, systems::BossFight&)> draw;
};

// Puts the player at (60, 150) with zero drop and blink ticks, frame 0, club frame 8 and club
// offset 20. Every case therefore starts from the same player, and a case changes only what it
// tests.
systems::BossFight on_floor(std::int32_t level) {
  systems::BossFight f = systems::make_boss_fight(level, 3, 0);
  f.player.x = 60;
  f.player.y = 150;
  f.player.drop_ticks = 0;
  f.player.blink_ticks = 0;
  f.player.frame = 0;
  f.player.club_frame = 8;
  f.player.club_dx = 20;
  return f;
}

// These three lambdas pass the player and their level's state to the matching arena routine.
const auto kL2 = [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l2_arena(t, a, f.player, f.l2); };
const auto kL4 = [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l4_arena(t, a, f.player, f.l4); };
const auto kL6 = [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l6_arena(t, a, f.player, f.l6); };

TEST(ArenaDraw, EveryRoutineMatchesItsGolden) {
  const DrawCase cases[] = {
      {"l2_arm_jaw_projectiles", 2,
       [](systems::BossFight& f) {
         f.l2.arm = 2;
         f.l2.jaw = 2;
         f.l2.stomp_timer = 52;
         f.l2.projectiles[0] = {systems::ProjectileState::Flying, 1, 200, 1, 200, 200.0f};
         f.l2.projectiles[1] = {systems::ProjectileState::Knocked, 0, 100, 0, 100, 100.0f};
         f.player.facing_left = true;
         f.player.drop_ticks = 5;  // palette B
         f.player.blink_ticks = 20;
       },
       kL2},
      {"l2_rest_full_health", 2,
       [](systems::BossFight& f) {
         f.l2.health_bar_end = 300;
         f.l2.stomp_timer = 50;
         f.l2.projectiles[2] = {systems::ProjectileState::Flying, 0, 240, 3, 240, 240.0f};
       },
       kL2},
      {"l4_running_left_hit", 4,
       [](systems::BossFight& f) {
         f.l4.running_left = 1;
         f.l4.run_frame = 2;
         f.l4.hit_flash = 1;
         f.l4.spring = 2;
       },
       kL4},
      {"l4_running_right_outside", 4,
       [](systems::BossFight& f) {
         f.l4.x = 200;
         f.l4.run_frame = 4;
       },
       kL4},
      {"l4_stunned", 4, [](systems::BossFight& f) { f.l4.stun = 2; }, kL4},
      {"l4_rideoff_climb", 4,
       [](systems::BossFight& f) { f.l4.victory = 2; },
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l4_rideoff(t, a, f.player, f.l4); }},
      {"l4_rideoff_away", 4,
       [](systems::BossFight& f) { f.l4.victory = 3; },
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l4_rideoff(t, a, f.player, f.l4); }},
      {"l6_punch", 6,
       [](systems::BossFight& f) {
         f.l6.frame = 18;
         f.l6.punch = 2;
       },
       kL6},
      {"l6_hit_dying_player", 6,
       [](systems::BossFight& f) {
         f.l6.hit_reaction = 2;
         f.player.death_step = 3;  // not mirrored, no club
         f.player.facing_left = true;
       },
       kL6},
      {"l2_victory_odd", 2, {},
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l2_victory(t, a, {f.player.x, f.player.y}, 3); }},
      {"l2_victory_even", 2, {},
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l2_victory(t, a, {f.player.x, f.player.y}, 4); }},
      {"l6_victory_falling", 6,
       [](systems::BossFight& f) {
         f.player.y = 100;
         f.l6.victory_phase = 1;
       },
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l6_victory(t, a.arena_frame, a, f.player, f.l6); }},
      {"l6_victory_landed", 6, [](systems::BossFight& f) { f.player.y = 160; },
       [](RenderTarget& t, const BossAssets& a, systems::BossFight& f) { draw_l6_victory(t, a.arena_frame, a, f.player, f.l6); }},
  };
  // Each case gets its level's assets, a fresh fight from on_floor, its optional setup and a new
  // frame. The background is drawn first, then the routine, and the golden is named after the
  // case.
  for (const DrawCase& c : cases) {
    const BossAssets& assets = testkit::synthetic_boss_assets(c.level);
    systems::BossFight fight = on_floor(c.level);
    if (c.set_up) c.set_up(fight);
    FrameBuffer frame;
    RenderTarget target = make_frame_target(frame);
    draw_boss_background(target, assets);
    c.draw(target, assets, fight);
    expect_golden(frame, c.name);
  }
}

// Over a whole fight of darkening bar columns the HD arena background comes from one kept frame that
// is patched where the bar changed: the pixels of a whole bled upscale, and nothing kept in the cache.
TEST(ArenaDraw, TheHdBackgroundDrainsThroughOneKeptFrame) {
  // The profile is kept in a named string because the target is given its address, so the string
  // must outlive every draw.
  const std::string profile = "xbrz";
  for (const std::int32_t s : {2, 3}) {
    BossAssets assets = testkit::synthetic_boss_assets(2);
    enhance::HdAssetCache cache;
    enhance::IncrementalUpscaler upscaler;
    // The canvas is the arena size multiplied by the scale, so its pixels can be compared with an
    // upscale of the whole arena frame.
    FrameBuffer canvas(kArenaWidth * s, kArenaHeight * s);
    RenderTarget target = make_canvas_target(canvas, s, &cache, &profile);
    target.frame_upscaler = &upscaler;
    // Columns 318 down to 262 in steps of 2 give 29 draws. After each darkened column, the canvas
    // must equal a fresh upscale of the whole frame. Only the first draw may be a full upscale,
    // and more than 20 must be partial. Nothing may enter the asset cache.
    for (std::int32_t column = 318; column >= 262; column -= 2) {
      assets.darken_column(column);
      draw_boss_background(target, assets);
      const enhance::HdImage whole = enhance::HdAssetCache::make(0, assets.arena_frame, kArenaWidth, kArenaHeight, s, profile, true);
      ASSERT_EQ(whole.rgba, canvas.rgba) << "scale " << s << " column " << column;
    }
    EXPECT_EQ(0u, cache.frame_count());
    EXPECT_EQ(1u, upscaler.full_frames());
    EXPECT_GT(upscaler.partial_frames(), 20u);
  }
}

TEST(ArenaDraw, PlayerPalettesLightTheClubAndDarkenTheSkinOnlyNearTheirColours) {
  // All sixteen entries start as {1, 2, 3}, so only entries 13 and 5 have colours the palettes
  // react to.
  std::vector<formats::Rgb> palette(16, formats::Rgb{1, 2, 3});
  palette[13] = {8, 105, 24};
  palette[5] = {186, 138, 105};
  // Palette A turns entry 13 into grey 130 and leaves the skin entry 5 unchanged. Palette B turns
  // entry 5 into {130, 0, 32}.
  EXPECT_EQ((formats::Rgb{130, 130, 130}), arena_palette_a(palette)[13]);
  EXPECT_EQ(palette[5], arena_palette_a(palette)[5]);
  EXPECT_EQ((formats::Rgb{130, 0, 32}), arena_palette_b(palette)[5]);
  palette[13] = {9, 97, 32};  // red one past the tolerance
  EXPECT_EQ(palette[13], arena_palette_a(palette)[13]);
  // A four-entry palette still comes back with four entries, so a palette too short to have
  // entries 5 and 13 is accepted.
  EXPECT_TRUE(arena_palette_a(std::vector<formats::Rgb>(4)).size() == 4);
}

TEST(ArenaDraw, APlayerOutOfLivesIsNotDrawn) {
  const BossAssets& assets = testkit::synthetic_boss_assets(2);
  systems::BossFight fight = on_floor(2);
  fight.player.lives = -1;
  FrameBuffer frame;
  RenderTarget target = make_frame_target(frame);
  draw_arena_player(target, fight.player, assets.boss_sheet, assets.arena_palette);
  // With lives at -1 the routine draws nothing, so every byte of the fresh frame stays zero.
  EXPECT_EQ(std::vector<std::uint8_t>(frame.rgba.size(), 0), frame.rgba);
}

// Points at the RGBA bytes of (x, y) in a 320-wide picture, four bytes per pixel, without checking
// bounds.
std::uint8_t* px(std::vector<std::uint8_t>& rgba, int x, int y) { return &rgba[(static_cast<std::size_t>(y) * 320 + x) * 4]; }

TEST(ArenaHud, TheStripStartsAtTheFirstGreenColumnOr272AndTheBarRowsAreFilledFromBelow) {
  std::vector<std::uint8_t> picture = testkit::synthetic_boss_assets(2).arena_picture;
  const HudStrip strip = cut_health_bar_strip(picture);
  EXPECT_EQ(272, strip.x0);
  EXPECT_EQ(46, strip.width);
  // The strip is 46 columns × 6 rows × 4 bytes = 1104 bytes. After the cut, the colour of (300, 2)
  // must equal the colour of (300, 11), nine rows below, so the cut writes into the picture it is
  // given.
  EXPECT_EQ(46u * 6 * 4, strip.pixels.size());
  EXPECT_EQ(0, std::memcmp(px(picture, 300, 2), px(picture, 300, 11), 3));

  std::vector<std::uint8_t> grey(kArenaRgbaBytes, 90);
  // A picture without green still gives the default strip at column 272, 46 wide. A buffer smaller
  // than an arena picture gives width 0, and its bytes stay unchanged.
  const HudStrip none = cut_health_bar_strip(grey);
  EXPECT_EQ(272, none.x0);
  EXPECT_EQ(46, none.width);
  std::vector<std::uint8_t> small(100, 0);
  const HudStrip untouched = cut_health_bar_strip(small);
  EXPECT_EQ(0, untouched.width);
  EXPECT_EQ(std::vector<std::uint8_t>(100, 0), small);
}

TEST(ArenaHud, BrightTextAndItsRimTakeTheColourNineRowsBelow) {
  std::vector<std::uint8_t> picture(kArenaRgbaBytes, 40);
  // Sets the alpha of column 0 to 255 on every row.
  for (int y = 0; y < 200; ++y) px(picture, 0, y)[3] = 255;
  std::memset(px(picture, 50, 3), 200, 3);
  px(picture, 51, 13)[0] = 77;  // below the rim pixel (51, 4)
  const std::vector<std::uint8_t> out = erase_bright_hud_text(picture);
  // The bright pixel (50, 3) takes the red value of (50, 12), nine rows below, which is 40. Its
  // rim pixel (51, 4) takes 77 from (51, 13), with alpha 255. The input picture stays unchanged
  // because `out` is a separate vector.
  EXPECT_EQ(40, out[(3 * 320 + 50) * 4]);
  EXPECT_EQ(77, out[(4 * 320 + 51) * 4]);
  EXPECT_EQ(255, out[(4 * 320 + 51) * 4 + 3]);
  EXPECT_EQ(picture[(5 * 320 + 50) * 4 + 3], out[(5 * 320 + 50) * 4 + 3]);  // two rows away: untouched
}

TEST(ArenaHud, ABarEndLeftOfTheStripDrawsOnlyTheBackgroundAndTheFrame) {
  HdText text;  // no face: only the bar is painted
  BossHud hud;
  hud.strip.x0 = 272;
  hud.strip.width = 46;
  hud.strip.pixels.assign(46 * 6 * 4, 0);
  // Starting at byte 1 and stepping by four sets only the green channel, so every strip pixel is
  // green 200.
  for (std::size_t i = 1; i < hud.strip.pixels.size(); i += 4) hud.strip.pixels[i] = 200;  // green
  for (const std::int32_t end : {271, 272}) {
    std::vector<std::uint8_t> pixels(640 * 400 * 4, 0);
    const Canvas canvas{&pixels, 640, 400};
    // A 640 × 400 canvas is the native arena at scale 2, so native point (x, y) is at (2x, 2y).
    // The second value of the pair is the bar end under test.
    hud.paint_hd(text, canvas, {3, end}, true, {});
    const auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4]; };
    EXPECT_EQ(235, at(2 * 271, 0)[0]) << end;      // the frame's corner
    EXPECT_EQ(18, at(2 * 280, 2 * 3)[0]) << end;   // the dark bar
    // At bar end 272 the first bar column shows the strip's green. At 271 it stays dark, with
    // green 18.
    EXPECT_EQ(end == 272 ? 200 : 18, at(2 * 272, 2 * 3)[1]) << end;  // one bar column at the first
  }
}

// "LIVES:" and "ENERGY" stand beside the bar, not under it: their letters are centred on the bar's
// rows 0..7 and end with them (a letter's curve may dip an eighth of its height below the line), at
// any output size, in 16:10, 4:3 and a widescreen area with margins.
TEST(ArenaHud, TheTextsStandOnTheBarsRows) {
  HdText text;
  // The font is loaded from the source tree, and the ASSERT stops the test if the font cannot be
  // loaded.
  ASSERT_TRUE(load_hd_font(text, std::string(VARDOKE_TEST_SOURCE_DIR) + "/src", 2, "FreckleFace-Regular.ttf"));
  BossHud hud;
  std::vector<std::uint8_t> picture = testkit::synthetic_boss_assets(2).arena_picture;
  hud.strip = cut_health_bar_strip(picture);
  struct Case {
    std::int32_t width;
    std::int32_t height;
    std::int32_t margin;
    std::int32_t native_width;
  };
  // The first three cases have no margin and a native width of 320. The 1920 × 1080 case has a
  // 72-pixel margin and a native width of 464.
  for (const Case c : {Case{640, 400, 0, 320}, Case{1280, 960, 0, 320}, Case{2560, 1600, 0, 320},
                       Case{1920, 1080, 72, 464}}) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4, 0);
    const Canvas canvas{&pixels, c.width, c.height};
    hud.paint_hd(text, canvas, {3, 317}, true, HudArea{0, 0, c.width, c.height, c.margin, c.native_width});
    const double sx = static_cast<double>(c.width) / c.native_width;
    const double sy = static_cast<double>(c.height) / 200;
    // Worked numbers for 1920 × 1080, with the strip at 272: sx = 1920/464 ≈ 4.138, so bar_left =
    // round(343 × 4.138) = 1419. sy = 5.4, so bar_bottom = round(43.2) = 43.
    const auto bar_left = static_cast<std::int32_t>((hud.strip.x0 - 1 + c.margin) * sx + 0.5);
    const auto bar_bottom = static_cast<std::int32_t>(8 * sy + 0.5);  // first row under the frame
    // The rows lit left of the bar, that is the two texts.
    std::int32_t top = c.height;
    std::int32_t bottom = -1;
    // Only the red channel of the pixels left of the bar is scanned, and the lowest and highest
    // lit rows are kept.
    for (std::int32_t y = 0; y < c.height; ++y) {
      for (std::int32_t x = 0; x < bar_left; ++x) {
        if (pixels[(static_cast<std::size_t>(y) * c.width + x) * 4] == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    ASSERT_GE(bottom, 0) << name;
    EXPECT_GE(top, 0) << name;
    // At 640 × 400, sy = 2 and bar_bottom = 16. The text must end above row 18, and its middle
    // must lie within 2 of row 8.
    EXPECT_LT(bottom, bar_bottom + bar_bottom / 8) << name;
    EXPECT_NEAR((top + bottom + 1) / 2.0, bar_bottom / 2.0, 1.0 + sy / 2) << name;
  }
}

TEST(ArenaHud, ALetterboxedAreaKeepsTheLogicalAspect) {
  // A 1280 × 800 logical size (16:10) fitted into 1680 × 720 keeps the full height. That gives a
  // width of 720 × 1.6 = 1152, and x = (1680 − 1152)/2 = 264. A zero logical size stretches over
  // the whole area.
  const HudArea wide = fitted_area(1680, 720, 1280, 800);
  EXPECT_EQ(264, wide.x);
  EXPECT_EQ(0, wide.y);
  EXPECT_EQ(1152, wide.width);
  EXPECT_EQ(720, wide.height);
  const HudArea stretch = fitted_area(800, 600, 0, 0);
  EXPECT_EQ(800, stretch.width);
  EXPECT_EQ(600, stretch.height);
}

TEST(ArenaHud, LivesShowTwoDigitsBetween00And99) {
  const std::pair<std::int32_t, const char*> cases[] = {{-1, "00"}, {0, "00"}, {3, "03"}, {99, "99"}, {150, "99"}};
  for (const auto& [lives, text] : cases) {
    // Three bytes hold the two digits and the terminator. Values below 0 show as 00 and values
    // above 99 as 99.
    char shown[3];
    format_lives(lives, shown);
    EXPECT_STREQ(text, shown) << lives;
  }
}

}  // namespace
}  // namespace vardoke::presentation
