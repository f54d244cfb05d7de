// What the presentation libraries look up in the options: the profiles for a device, the display's
// automatic values for a panel, the button layouts and the number parser.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "options/button_layouts.h"
#include "options/env_numbers.h"
#include "options/profiles.h"

namespace vardoke::options {
namespace {

// A handheld device gets the style name with -handheld added, the desktop gets the bare style, and
// an unknown device such as fridge falls back to the bare style name.
TEST(Profiles, ForADeviceAndAStyle) {
  const struct {
    const char* device;
    const char* style;
    const char* name;
  } cases[] = {{"desktop", "hd", "hd"},
               {"desktop", "dos", "dos"},
               {"handheld", "hd", "hd-handheld"},
               {"handheld", "dos", "dos-handheld"},
               {"fridge", "hd", "hd"}};
  for (const auto& c : cases) EXPECT_STREQ(c.name, profile_for_device(c.device, c.style).name) << c.device << c.style;
}

// A 0 by 0 panel gets scale 3 and widescreen; 1920 by 1080 and 1280 by 1024 both get scale 4 but
// differ in aspect; with enhanced false, 640 by 400 gets scale 2 and keep.
TEST(Profiles, DisplayAutoValuesForAPanel) {
  const struct {
    Panel panel;
    bool enhanced;
    int scale;
    const char* aspect;
  } cases[] = {{{0, 0}, true, 3, "widescreen"},
               {{1920, 1080}, true, 4, "widescreen"},
               {{1280, 1024}, true, 4, "4:3"},
               {{640, 400}, false, 2, "keep"}};
  for (const auto& c : cases) {
    const DisplayAuto values = display_auto_values(c.panel, c.enhanced);
    EXPECT_EQ(c.scale, values.render_scale) << c.panel.width;
    EXPECT_EQ(c.aspect, values.aspect) << c.panel.width;
  }
  // current_panel is checked only for a non-negative width, with no fixed size expected.
  const Panel& panel = current_panel();
  EXPECT_GE(panel.width, 0);
}

TEST(ButtonLayouts, DefaultsAndLookups) {
  EXPECT_EQ(std::optional<std::string>("nintendo"), default_button_layout("handheld"));
  EXPECT_EQ(std::nullopt, default_button_layout("desktop"));
  const auto xbox = find_button_layout("xbox");
  ASSERT_TRUE(xbox);
  // The found layout is converted to a ButtonLayout before comparing; xbox and nintendo differ in
  // the first four fields and share start.
  EXPECT_EQ(ButtonLayout("a", "x", "a", "b", "start"), ButtonLayout(*xbox));
  const auto nintendo = find_button_layout("nintendo");
  ASSERT_TRUE(nintendo);
  EXPECT_EQ(ButtonLayout("b", "a", "b", "a", "start"), ButtonLayout(*nintendo));
  EXPECT_FALSE(find_button_layout("arcade"));
}

// A trailing space is accepted, but empty text, letters, a number followed by text and 99999999999
// are refused, and n keeps 12 after every refusal.
TEST(EnvNumbers, WholeNumbersOnly) {
  unsigned n = 7;
  EXPECT_TRUE(parse_uint("12 ", n));
  EXPECT_EQ(12U, n);
  for (const char* bad : {"", "x", "1x", "99999999999"}) {
    EXPECT_FALSE(parse_uint(bad, n)) << bad;
    EXPECT_EQ(12U, n);
  }
}

}  // namespace
}  // namespace vardoke::options
