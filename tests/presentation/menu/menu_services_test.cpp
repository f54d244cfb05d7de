/*
 * Tests three small helpers. DisplaySettings::set accepts only its own keys and keeps the old
 * value when a number will not parse. CheatPicker::row_text numbers rows from one and marks the
 * selected row. banner_fx_params maps a style name to a number and derives its phases from the
 * time passed in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/menu/banner_fx.h"
#include "presentation/menu/cheat_picker.h"
#include "presentation/menu/display_settings.h"

namespace vardoke::presentation {
namespace {

TEST(DisplaySettings, SetsItsFiveKeysOnly) {
  DisplaySettings s;
  // Only "1" turns enhanced on; any other text, "yes" included, turns it off.
  EXPECT_TRUE(s.set("enhanced", "1"));
  EXPECT_TRUE(s.enhanced);
  EXPECT_TRUE(s.set("enhanced", "yes"));
  EXPECT_FALSE(s.enhanced);
  EXPECT_TRUE(s.set("render_scale", "5"));
  EXPECT_EQ(5, s.render_scale);
  EXPECT_TRUE(s.set("render_scale", " +3 "));
  EXPECT_EQ(3, s.render_scale);
  // A bad number still returns true because the key is recognised, and the previous scale of 3 is
  // kept; an overflowing number counts as bad too.
  for (const char* bad : {"5x", "x3", "abc", "", "99999999999"}) {
    EXPECT_TRUE(s.set("render_scale", bad)) << bad;  // its key, even when the number is bad
    EXPECT_EQ(3, s.render_scale) << bad;
  }
  EXPECT_TRUE(s.set("hd_profile", "mmpx"));
  EXPECT_TRUE(s.set("music_device", "opl"));
  EXPECT_TRUE(s.set("sfx_backend", "off"));
  EXPECT_EQ("mmpx", s.hd_profile);
  // aspect is not one of the five keys, so set returns false.
  EXPECT_FALSE(s.set("aspect", "4:3"));
}

TEST(CheatPicker, RowTexts) {
  CheatPicker picker{.open = true, .selected = 2};
  EXPECT_EQ("  1 SPRING", picker.row_text(0));
  EXPECT_EQ("> 3 TIMER", picker.row_text(2));
  EXPECT_EQ("  4 EXTRA LIFE", picker.row_text(3));
  EXPECT_EQ("  7 ", picker.row_text(6));
  // The shown number is the index plus one, and an index with no cheat name behind it, such as 6
  // or -1, gives an empty name.
  EXPECT_EQ("  0 ", picker.row_text(-1));
}

TEST(BannerFx, StylesAndPhases) {
  struct Row { const char* style; int number; };
  for (const Row r : {Row{"rainbow", 1}, Row{"gold", 2}, Row{"pulse", 3}, Row{"fire", 4}, Row{"caveman", 0},
                      Row{"Rainbow", 0}, Row{"", 0}}) {
    // Style names match exactly: an unknown name, a capitalised name or an empty name all give
    // style 0.
    EXPECT_EQ(r.number, banner_fx_params(r.style, 0.0f).style) << r.style;
  }
  const TextFx fx = banner_fx_params("gold", 2.5f);
  EXPECT_FLOAT_EQ(2.5f, fx.time);
  EXPECT_FLOAT_EQ(1.65f, fx.hue);
  EXPECT_NEAR(0.5f, fx.sweep, 1e-5f);       // 1.5 - 1
  EXPECT_NEAR(1.0f, fx.brightness, 1e-5f);  // sin(2.5 pi) = 1
  EXPECT_NEAR(0.9f + 0.1f * std::sin(7.5f), fx.intensity, 1e-6f);
}

}  // namespace
}  // namespace vardoke::presentation
