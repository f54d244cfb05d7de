/*
 * Tests the two sizing functions of the display. window_size_for picks the window's size from the
 * base picture size, the aspect name, forced dimensions, and the display's usable bounds, falling
 * back to the desktop mode when the bounds are missing or empty. logical_size_for maps a scale and
 * an aspect to the renderer's logical size.
 */
#include "presentation/display/window_size.h"

#include <gtest/gtest.h>

namespace vardoke::presentation {
namespace {

struct SizeCase {
  const char* name;
  int width, height;
  const char* aspect;
  int forced_width, forced_height;
  std::optional<DisplaySize> usable;
  std::optional<DisplaySize> desktop;
  int want_width, want_height;
};

// Some cases worked through: on 1920 by 1080, a 320 by 200 picture fits factor min(6, 5) = 5,
// giving 1600 by 1000. A 16:9 widening gives 1000 × 16 / 9 ≈ 1778 columns, and the 2.8:1 cap gives
// 2800. A forced height of 700 widens to 1600, and a forced width of 1000 replaces the widened
// width.
TEST(WindowSize, FitsWidensAndForces) {
  const SizeCase cases[] = {
      {"fit factor of a 1080p display", 320, 200, "keep", 0, 0, DisplaySize{1920, 1080}, {}, 1600, 1000},
      {"display smaller than the picture", 960, 600, "keep", 0, 0, DisplaySize{640, 400}, {}, 960, 600},
      {"desktop mode when the bounds fail", 320, 200, "keep", 0, 0, {}, DisplaySize{1280, 800}, 1280, 800},
      {"desktop mode when the bounds are empty", 320, 200, "keep", 0, 0, DisplaySize{0, 0}, DisplaySize{640, 400},
       640, 400},
      {"factor 1 when nothing is known", 640, 400, "keep", 0, 0, {}, {}, 640, 400},
      {"4:3 keeps the base width", 320, 200, "4:3", 0, 0, DisplaySize{1920, 1080}, {}, 1600, 1000},
      {"widescreen on a 16:9 display", 320, 200, "widescreen", 0, 0, DisplaySize{1920, 1080}, {}, 1778, 1000},
      {"widescreen capped at 2.8:1", 320, 200, "widescreen", 0, 0, DisplaySize{3840, 1080}, {}, 2800, 1000},
      {"widened past the display is cut to it", 640, 400, "widescreen", 0, 0, DisplaySize{800, 300}, {}, 800, 400},
      {"but never below the base width", 640, 400, "widescreen", 0, 0, DisplaySize{500, 300}, {}, 640, 400},
      {"widescreen without bounds keeps the base", 320, 200, "widescreen", 0, 0, {}, DisplaySize{1280, 800}, 1280,
       800},
      {"forced width wins over widening", 320, 200, "widescreen", 1000, 0, DisplaySize{1920, 1080}, {}, 1000, 1000},
      {"forced height widens from itself", 320, 200, "widescreen", 0, 700, DisplaySize{1920, 1080}, {}, 1600, 700},
      {"forced height alone", 320, 200, "keep", 0, 333, DisplaySize{1920, 1080}, {}, 1600, 333},
      {"both forced", 320, 200, "keep", 777, 333, DisplaySize{1920, 1080}, {}, 777, 333},
  };
  for (const SizeCase& c : cases) {
    WindowSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.aspect = c.aspect;
    spec.forced_width = c.forced_width;
    spec.forced_height = c.forced_height;
    const WindowSize got = window_size_for(spec, c.usable, c.desktop);
    EXPECT_EQ(got.width, c.want_width) << c.name;
    EXPECT_EQ(got.height, c.want_height) << c.name;
  }
}

TEST(WindowSize, LogicalSizePerAspect) {
  // stretch asks for no logical size, so it returns (0, 0). 4:3 uses a 320 by 240 base, so scale 3
  // gives 960 by 720; any other name gives 320 by 200 times the scale.
  EXPECT_EQ(logical_size_for(2, "stretch"), std::make_pair(0, 0));
  EXPECT_EQ(logical_size_for(3, "4:3"), std::make_pair(960, 720));
  EXPECT_EQ(logical_size_for(1, "keep"), std::make_pair(320, 200));
  EXPECT_EQ(logical_size_for(2, "widescreen"), std::make_pair(640, 400));
  EXPECT_EQ(logical_size_for(4, "anything"), std::make_pair(1280, 800));
}

}  // namespace
}  // namespace vardoke::presentation
