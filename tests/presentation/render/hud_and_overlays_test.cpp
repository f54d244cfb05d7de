/*
 * Checks sprite-font text, the classic level HUD and the debug overlays pixel by pixel, using
 * hand-built fonts, palettes and states instead of loaded assets. block_font fills every glyph
 * pixel, so lit pixels can be counted and positions read from known widths. Each test builds its
 * own state and FrameBuffer and reads pixels back through the fixtures' px and opaque. Nothing is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include "presentation/render/debug_overlays.h"
#include "presentation/render/level_hud.h"
#include "presentation/render/render_fixtures.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {
namespace {

using testing::opaque;
using testing::px;
using testing::Px;

// Glyph i is character 32 + i: w x 7, every pixel set.
SpriteFont block_font(int glyphs, int w = 5) {
  SpriteFont font;
  for (int i = 0; i < glyphs; ++i) {
    formats::Sprite g;
    g.width = static_cast<std::uint16_t>(w);
    g.height = 7;
    g.kind = formats::kSpriteFont;
    // Seven 0xFF bytes give each glyph its seven fully set rows.
    g.data.assign(7, 0xFF);
    font.push_back(g);
  }
  return font;
}

// With 40 glyphs, 'A' (glyph 33) and '!' exist, while byte 1 and 'z' do not. The string is built
// with an explicit length so that byte 1 survives. Text sits on baseline 8, so the 7-row glyphs
// fill rows 1 to 7. The width is 5 for 'A' + 8 for byte 1 + 8 for 'z' = 21.
TEST(SpriteText, GlyphsStandOnTheBaselineAndUnknownCharactersAdvanceEight) {
  const SpriteFont font = block_font(40);  // up to '!' + 38 = 'G'
  const auto palette = testing::test_palette();
  FrameBuffer f;
  draw_sprite_text(f, font, palette, 10, 8, std::string("A\x01!", 3), 3);
  EXPECT_EQ(px(f, 10, 1), opaque(palette[3]));
  EXPECT_EQ(px(f, 10, 7), opaque(palette[3]));
  EXPECT_EQ(px(f, 10, 0), Px{});
  EXPECT_EQ(px(f, 10, 8), Px{});
  EXPECT_EQ(px(f, 17, 4), Px{});                  // the unknown byte's gap
  EXPECT_EQ(px(f, 23, 4), opaque(palette[3]));    // '!' after 5 + 8
  EXPECT_EQ(sprite_text_width(font, std::string("A\x01z", 3)), 5 + 8 + 8);
  // Baseline 3 puts most of the glyph above row 0 and x 316 runs past the right edge, yet the
  // visible corner at (319, 0) is still drawn.
  draw_sprite_text(f, font, palette, 316, 3, "!", 99);  // clipped, black
  EXPECT_EQ(px(f, 319, 0), (Px{0, 0, 0, 255}));
}

struct HudCase {
  const char* what;
  int score, food, lives, timer, energy;
  std::string score_text;
  int food_pixels, time_colour, segments;
};

TEST(LevelHud, ScoreFoodTimeAndEnergy) {
  const SpriteFont font = block_font(96, 1);  // one pixel per character: digits are countable
  const auto palette = testing::test_palette();
  // In these cases the score is shown zero-padded to six digits, capped at 999999 and floored at
  // 000000. The food bar is capped at 46 pixels and the energy at 10 segments. Timers 0 and 10 use
  // colour 5, and 11 and 120 use colour 15.
  const HudCase cases[] = {
      {"plain", 1234, 23, 3, 10, 13, "001234", 23, 5, 10},
      {"capped", 1500000, 60, 0, 11, 0, "999999", 46, 15, 0},
      {"negative", -5, 0, -2, 0, 4, "000000", 0, 5, 4},
      {"three digits", 7, 1, 5, 120, 10, "000007", 1, 15, 10},
  };
  for (const HudCase& c : cases) {
    systems::SystemsState s;
    s.level = 1;
    s.score = c.score;
    s.food_count = c.food;
    s.lives = c.lives;
    s.timer = c.timer;
    s.energy = c.energy;
    s.intro_countdown = 0;
    FrameBuffer f;
    draw_level_hud(f, s, font, {}, palette, false);
    EXPECT_EQ(s.food_count, c.food) << "the HUD only reads the state";
    int score_pixels = 0;
    // Font width 1 makes each digit a single pixel, so six lit columns mean six digits.
    for (int x = 48; x < 60; ++x) score_pixels += px(f, x, 7).a != 0;
    EXPECT_EQ(score_pixels, 6) << c.what;
    int food = 0;
    // Column 128 holds the outline, so 23 food gives 22 counted pixels, and 0 gives max(-1, 0) =
    // 0.
    for (int x = 129; x < 174; ++x) food += px(f, x, 2) == opaque(palette[5]);
    EXPECT_EQ(food, std::max(c.food_pixels - 1, 0)) << c.what << " (column 128 is the outline)";
    EXPECT_EQ(px(f, 296, 7), opaque(palette[static_cast<std::size_t>(c.time_colour)])) << c.what;
    // A third timer digit appears only from 100 upward.
    EXPECT_EQ(px(f, 298, 7).a != 0, c.timer >= 100) << c.what;
    int segments = 0;
    // Samples ten positions, 65, 69, ..., 101, one per energy segment.
    for (int x = 65; x < 105; x += 4) segments += px(f, x, 12) == opaque(palette[5]);
    EXPECT_EQ(segments, c.segments) << c.what;
    EXPECT_EQ(px(f, 64, 10), opaque(palette[0])) << c.what;
    EXPECT_EQ(px(f, 128, 5), opaque(palette[15])) << "outline";
    EXPECT_EQ(px(f, 136, 3), opaque(palette[15])) << "tick";
  }
}

TEST(LevelHud, StartSpritesShowWhileTheCountdownIsTwoToSeventeen) {
  const SpriteFont font = block_font(1);
  const auto palette = testing::test_palette();
  // Sprites 0 to 132 exist, so the start picture that needs sprite 133 cannot be drawn.
  std::vector<formats::Sprite> sprites(133, testing::solid_sprite(1, 1, 9));
  for (const int countdown : {1, 2, 17, 18}) {
    systems::SystemsState s;
    s.intro_countdown = countdown;
    FrameBuffer f;
    draw_level_hud(f, s, font, sprites, palette, true);
    EXPECT_EQ(px(f, 128, 100).a != 0, countdown >= 2 && countdown <= 17) << countdown;
    EXPECT_EQ(px(f, 162, 97).a, 0) << "sprite 133 needs 134 sprites";
    EXPECT_EQ(px(f, 48, 7).a, 0) << "text mode draws no status line";
  }
  FrameBuffer f;
  // With an empty font nothing at all is drawn, not even the start sprites.
  draw_level_hud(f, systems::SystemsState{}, {}, sprites, palette, false);
  EXPECT_EQ(f.rgba, FrameBuffer().rgba) << "no font, no HUD";
}

// Pixel (0, 10) is set, with nothing above it, so it is drawn as an edge: cyan at 235 over black,
// then a band at 130 on rows 11 to 13, then nothing on row 14. A set pixel on row 0 gets only the
// magenta body colour. At scale 2 the same rows double: the edge reaches row 21 and the band ends
// at row 27.
TEST(DebugOverlays, PlatformEdgeBandAndRowZero) {
  systems::SystemsState s;
  s.collision_mask.fill(0);
  s.collision_mask[10 * systems::kMaskBytesPerRow] = 0x80;  // (0, 10): a one-pixel platform
  s.collision_mask[0] = 0x40;                                // (1, 0): row 0 is never an edge
  FrameBuffer f;
  draw_collision_overlay(f, s, 1);
  EXPECT_EQ(px(f, 0, 10), (Px{0, 235, 235, 255}));  // cyan at 235 over black
  for (int y = 11; y <= 13; ++y) EXPECT_EQ(px(f, 0, y), (Px{0, 130, 130, 255})) << y;
  EXPECT_EQ(px(f, 0, 14), Px{});
  EXPECT_EQ(px(f, 1, 0), (Px{150, 0, 150, 255}));  // magenta body at 150

  FrameBuffer hd(640, 400);
  draw_collision_overlay(hd, s, 2);
  EXPECT_EQ(px(hd, 1, 21), (Px{0, 235, 235, 255}));
  EXPECT_EQ(px(hd, 1, 27), (Px{0, 130, 130, 255}));
  EXPECT_EQ(px(hd, 1, 28), Px{});
}

// Entity 0's frame is outside the one-sprite sheet, so its ring has radius 2s = 4 around (100,
// 100). It covers distances 1 to 4, leaving the centre and distance 5 empty. Entity 1 lies at x =
// 2^30, which would pass the int range if doubled, and draws nothing.
TEST(DebugOverlays, RingsAroundEntitiesWithAndWithoutSprites) {
  systems::SystemsState s;
  s.entities.resize(2);
  s.entities[0].x = 50;
  s.entities[0].y = 50;
  s.entities[0].frame = 99;  // invalid: radius 2s around (s x, s y)
  s.entities[1].x = 1 << 30;  // far away (a saved position): no overflow, nothing drawn
  s.entities[1].frame = 0;
  const std::vector<formats::Sprite> sheet = {testing::solid_sprite(4, 4, 1)};
  FrameBuffer f(640, 400);
  draw_entity_rings(f, s, sheet, 2);
  const Px yellow{255, 240, 40, 255};
  EXPECT_EQ(px(f, 104, 100), yellow);  // R = 4
  EXPECT_EQ(px(f, 102, 100), yellow);  // R - s - 1 = 1 ... 4
  EXPECT_EQ(px(f, 100, 100), Px{});
  EXPECT_EQ(px(f, 105, 100), Px{});
}

// With perf on, the scale-2 canvas stays all zero, while the native frame gets the line in palette
// colour 15 near its bottom-left.
TEST(DebugOverlays, PerfLineOnlyNatively) {
  Loaded level;
  level.font = block_font(96, 2);
  level.assets.palette = testing::test_palette();
  DebugOverlayInputs in;
  in.perf = true;
  in.frames_per_second = 18.2;
  in.work_ms = 1.5;
  FrameBuffer hd(640, 400);
  draw_debug_overlays(hd, in, level, 2);
  EXPECT_EQ(hd.rgba, FrameBuffer(640, 400).rgba);
  FrameBuffer f;
  draw_debug_overlays(f, in, level, 1);
  EXPECT_EQ(px(f, 2, 196), opaque(level.assets.palette[15]));
}

}  // namespace
}  // namespace vardoke::presentation
