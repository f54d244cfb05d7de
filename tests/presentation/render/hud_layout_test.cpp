/*
 * Checks build_hud_layout for the enhanced HUD with a measurer that makes every character 5 pixels
 * wide, so each expected coordinate follows from string lengths. Further tests cover the ends and
 * middle of hud_colour_ramp and the painting of borders, interiors and clipped boxes by
 * paint_hud_layout. They also cover which rects collect_hud_rects keeps, and which inputs change
 * the key from hud_overlay_key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/render/hud_layout.h"

namespace vardoke::presentation {
namespace {

// A face whose every character is 5 pixels wide.
std::int32_t five_each(const std::string& text) { return static_cast<std::int32_t>(text.size()) * 5; }

// Returns the first item whose text matches exactly, or nullptr; callers assert non-null before
// reading it.
const EnhancedHudLayout::Text* find_text(const EnhancedHudLayout& layout, const std::string& text) {
  for (const auto& item : layout.texts) {
    if (item.text == text) return &item;
  }
  return nullptr;
}

// The worked layout traced by hand. "Score" measures 25 and the values start 6 pixels later, at
// 31. Food 23 out of 46 is half, so the bar is 19.5 rounded to 20, starting one pixel inside the
// bar at 32 and coloured like hud_colour_ramp(0.5). Energy 7 adds seven 4-pixel-spaced boxes after
// the food box.
TEST(HudLayout, WorkedExample) {
  systems::SystemsState s;
  s.score = 12345;
  s.food_count = 23;
  s.lives = 3;
  s.energy = 7;
  s.timer = 10;
  const EnhancedHudLayout layout = build_hud_layout(five_each, s);
  // Labels 25 and 20 wide: L1 = 25, values at 31.
  const auto* score = find_text(layout, "012345");
  ASSERT_NE(nullptr, score);
  EXPECT_EQ(31, score->x);
  EXPECT_EQ(10, score->y);
  ASSERT_EQ(2u, layout.bars.size());
  EXPECT_EQ(31, layout.bars[0].x);
  // 23 * 39 / 46 = 19.5, taken away from zero.
  ASSERT_EQ(1u + 7u, layout.boxes.size());
  const auto& food = layout.boxes[0];
  EXPECT_EQ(32, food.x);
  EXPECT_EQ(20, food.w);
  EXPECT_EQ(235, food.r);
  EXPECT_EQ(200, food.g);
  EXPECT_EQ(45, food.b);
  // c2 = 25 + 41; L2 = 30; vx = 66 + 30 + 30.
  const auto* lives = find_text(layout, "03");
  ASSERT_NE(nullptr, lives);
  EXPECT_EQ(126, lives->x);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(127 + 4 * k, layout.boxes[static_cast<std::size_t>(1 + k)].x);
  const auto* time = find_text(layout, "10");
  ASSERT_NE(nullptr, time);
  EXPECT_EQ(308, time->x);
  EXPECT_EQ(210, time->r);
  EXPECT_EQ(55, time->g);
  const auto* label = find_text(layout, "Time");
  ASSERT_NE(nullptr, label);
  // The label is placed right-aligned against its value: 312 minus a 10-pixel gap minus the
  // label's 20-pixel width gives 282.
  EXPECT_EQ(312 - 10 - 20, label->x);
}

// Zero food and zero energy give no boxes at all. Food 80 exceeds 46, so the bar is capped at the
// full 39 pixels and takes the ramp's top colour.
TEST(HudLayout, FoodBarEnds) {
  systems::SystemsState s;
  s.energy = 0;
  s.food_count = 0;
  EXPECT_TRUE(build_hud_layout(five_each, s).boxes.empty());
  s.food_count = 80;
  const auto full = build_hud_layout(five_each, s);
  ASSERT_EQ(1u, full.boxes.size());
  EXPECT_EQ(39, full.boxes[0].w);
  EXPECT_EQ(80, full.boxes[0].r);
  EXPECT_EQ(210, full.boxes[0].g);
}

TEST(HudLayout, Ramp) {
  // Values below 0 and above 1 clamp to the ramp's red and green ends; 0.5 gives the yellow
  // middle.
  EXPECT_EQ((HudRgb{210, 55, 45}), hud_colour_ramp(-1.0));
  EXPECT_EQ((HudRgb{235, 200, 45}), hud_colour_ramp(0.5));
  EXPECT_EQ((HudRgb{80, 210, 80}), hud_colour_ramp(3.0));
}

TEST(HudLayout, PaintsBorderInteriorAndBoxesClipped) {
  EnhancedHudLayout layout;
  layout.bars.push_back({1, 1, 4, 3});
  layout.boxes.push_back({2, 2, 1, 1, 9, 8, 7});
  layout.boxes.push_back({-3, 0, 50, 50, 1, 1, 1});  // mostly off the canvas
  std::vector<std::uint8_t> px(12 * 10 * 4, 0);
  const Canvas canvas{&px, 12, 10};
  EnhancedHudLayout bar_only = layout;
  bar_only.boxes.resize(1);
  // At scale 2 the bar {1, 1, 4, 3} covers x 2..9 and y 2..7, with a 2-pixel border at 235. Only
  // the first box is kept here, so the clipped second box cannot touch these pixels.
  paint_hud_layout(canvas, 2, bar_only, 0);
  const auto at = [&](int x, int y) { return &px[static_cast<std::size_t>((y * 12 + x) * 4)]; };
  EXPECT_EQ(235, at(2, 2)[0]);   // border, 2 pixels thick
  EXPECT_EQ(235, at(3, 3)[0]);
  EXPECT_EQ(9, at(4, 4)[0]);     // the box over the interior
  EXPECT_EQ(18, at(6, 4)[0]);    // interior
  EXPECT_EQ(235, at(9, 7)[0]);   // bottom-right corner of the border
  EXPECT_EQ(0, at(10, 8)[3]);    // outside
  paint_hud_layout(canvas, 2, layout, 0);
  // The second box starts at x -3 and is 50 wide, so clipping keeps its visible part, down to the
  // canvas's last pixel.
  EXPECT_EQ(1, at(11, 9)[0]);
}

TEST(HudLayout, RectsAndKey) {
  EnhancedHudLayout layout;
  layout.bars.push_back({-2, 0, 10, 4});
  layout.boxes.push_back({400, 0, 5, 5, 0, 0, 0});  // right of the canvas: dropped
  std::vector<PixelRect> rects;
  collect_hud_rects(rects, layout, 2, 1, 100, 50);
  // The bar's negative left edge is clipped to 0, and a box starting past the 100-pixel width
  // yields no rect.
  EXPECT_EQ((std::vector<PixelRect>{{0, 0, 18, 8}}), rects);

  layout.texts.push_back({10, 10, "Score", 235, 235, 235});
  // A first argument of 0 gives key 0. Otherwise equal inputs give equal keys, while a different
  // width or a one-letter text change gives a different key.
  EXPECT_EQ(0u, hud_overlay_key(0, layout, 1920, 1080, 0, 320));
  const auto k = hud_overlay_key(5, layout, 1920, 1080, 0, 320);
  EXPECT_NE(0u, k);
  EXPECT_EQ(k, hud_overlay_key(5, layout, 1920, 1080, 0, 320));
  EXPECT_NE(k, hud_overlay_key(5, layout, 1280, 1080, 0, 320));
  layout.texts[0].text = "Scorf";
  EXPECT_NE(k, hud_overlay_key(5, layout, 1920, 1080, 0, 320));
}

}  // namespace
}  // namespace vardoke::presentation
