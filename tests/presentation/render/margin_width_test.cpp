/*
 * Checks widescreen_margin against a table of window sizes and forced-margin strings, and
 * letterbox_rect against worked examples of fitting a picture into a window.
 */
#include <gtest/gtest.h>

#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {
namespace {

// One table row: window width and height, the forced-margin text (null when none is given) and the
// margin expected back.
struct MarginCase {
  std::int32_t w, h;
  const char* forced;
  std::int32_t margin;
};

TEST(WidescreenMargin, Table) {
  // In these rows a forced value that reads as a whole number wins even at 0x0, ends up between 0
  // and 120, and may carry trailing whitespace. Malformed, empty or overlong text falls back to
  // the margin computed from the size.
  const MarginCase cases[] = {
      {1920, 1080, nullptr, 18}, {2560, 1080, nullptr, 77}, {1680, 720, nullptr, 73}, {1920, 1200, nullptr, 0},
      {3840, 1080, nullptr, 120}, {1024, 768, "40", 40},      {1920, 1080, "40x", 18}, {1920, 1080, "", 18},
      {1920, 1080, "500", 120},  {1920, 1080, "-5", 0},       {1920, 1080, "7 \n", 7}, {0, 0, nullptr, 0},
      {1920, 0, nullptr, 0},      {0, 0, "12", 12},            {1920, 1080, "99999999999999999999", 18},
      {1920, 1080, "4294967336", 18},  // past 32 bits: not a number, as any other malformed value
  };
  for (const MarginCase& c : cases) {
    EXPECT_EQ(c.margin, widescreen_margin(c.w, c.h, c.forced)) << c.w << "x" << c.h << " " << (c.forced ? c.forced : "-");
  }
}

TEST(LetterboxRect, Examples) {
  // 1080 rows limit the height, so the width is 1080 / 200 * 320 = 1728, centred at (1920 - 1728)
  // / 2 = 96.
  EXPECT_EQ((ViewRect{96, 0, 1728, 1080}), letterbox_rect(1920, 1080, 320, 200, 0, 0));
  // Here the width limits: 1280 / 320 * 200 = 800 rows, centred at (1024 - 800) / 2 = 112.
  EXPECT_EQ((ViewRect{0, 112, 1280, 800}), letterbox_rect(1280, 1024, 320, 200, 0, 0));
  // Still 1728 wide, and x is (2560 - 1728) / 2 = 416.
  EXPECT_EQ((ViewRect{416, 0, 1728, 1080}), letterbox_rect(2560, 1080, 400, 200, 40, 320));
  // A zero source width yields the whole window.
  EXPECT_EQ((ViewRect{0, 0, 640, 480}), letterbox_rect(640, 480, 0, 200, 0, 0));
}

}  // namespace
}  // namespace vardoke::presentation
