#include <gtest/gtest.h>

#include "presentation/menu/cheat_picker.h"
#include "presentation/menu/display_settings.h"
#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {
namespace {

TEST(EffectiveRenderScale, ProfilesCapTheRequest) {
  struct Row { bool enhanced; const char* profile; int requested; int scale; };
  const Row rows[] = {
      {false, "xbrz", 6, 1}, {true, "native", 4, 1}, {true, "xbrz", 1, 2},    {true, "smooth", 6, 4},
      {true, "xbrz", 6, 6},  {true, "omniscale", 5, 5}, {true, "unknown", 6, 4}, {true, "unknown", 3, 3},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.scale, effective_render_scale(r.enhanced, r.profile, r.requested)) << r.profile << " " << r.requested;
  }
}

TEST(DisplaySettings, SetsItsFiveKeysOnly) {
  DisplaySettings s;
  EXPECT_TRUE(s.set("enhanced", "1"));
  EXPECT_TRUE(s.enhanced);
  EXPECT_TRUE(s.set("enhanced", "yes"));
  EXPECT_FALSE(s.enhanced);
  EXPECT_TRUE(s.set("render_scale", "5"));
  EXPECT_EQ(5, s.render_scale);
  EXPECT_TRUE(s.set("hd_profile", "mmpx"));
  EXPECT_TRUE(s.set("music_device", "opl"));
  EXPECT_TRUE(s.set("sfx_backend", "off"));
  EXPECT_EQ("mmpx", s.hd_profile);
  EXPECT_FALSE(s.set("aspect", "4:3"));
}

TEST(CheatPicker, RowTexts) {
  CheatPicker picker{.open = true, .selected = 2};
  EXPECT_EQ("  1 SPRING", picker.row_text(0));
  EXPECT_EQ("> 3 TIMER", picker.row_text(2));
  EXPECT_EQ("  4 EXTRA LIFE", picker.row_text(3));
  EXPECT_EQ("  7 ", picker.row_text(6));
  EXPECT_EQ("  0 ", picker.row_text(-1));
}

TEST(MenuModel, NoneInThisBuild) { EXPECT_FALSE(make_menu_model("desktop").has_value()); }

}  // namespace
}  // namespace vardoke::presentation
