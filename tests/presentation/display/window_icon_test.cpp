// The window icon: the built-in picture reduced for the window system, prepared on a helper thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "presentation/display/window_icon_image.h"

namespace vardoke::presentation {
namespace {

// Each case holds a 2 by 2 RGBA picture and the single pixel it should reduce to with factor 2.
struct ReduceCase {
  const char* name;
  std::vector<std::uint8_t> rgba;  // a 2x2 picture
  std::vector<std::uint8_t> expected;
};

// The four cases work out as follows. Opaque: (10 + 30 + 50 + 70) / 4 = 40 for red. One opaque
// pixel: the colour is weighted by alpha, so it stays (200, 0, 0), and alpha is 255 / 4, rounded
// to 64. All transparent: every byte is 0. Half alpha: the colour is 100 and alpha is 128 / 4 =
// 32.
TEST(WindowIcon, ReducesBlocksWeightingColoursByAlpha) {
  const std::vector<ReduceCase> cases = {
      {"opaque", {10, 20, 30, 255, 30, 40, 50, 255, 50, 60, 70, 255, 70, 80, 90, 255}, {40, 50, 60, 255}},
      {"transparent lend no colour", {200, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0}, {200, 0, 0, 64}},
      {"all transparent", {9, 9, 9, 0, 9, 9, 9, 0, 9, 9, 9, 0, 9, 9, 9, 0}, {0, 0, 0, 0}},
      {"half alpha", {100, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {100, 0, 0, 32}},
  };
  for (const ReduceCase& c : cases) {
    const IconImage out = reduce_icon(c.rgba, 2, 2, 2);
    EXPECT_EQ(1, out.width) << c.name;
    EXPECT_EQ(1, out.height) << c.name;
    EXPECT_EQ(c.expected, out.rgba) << c.name;
  }
}

TEST(WindowIcon, RefusesSizesTheFactorDoesNotDivide) {
  const std::vector<std::uint8_t> three(3 * 3 * 4, 255);
  // A factor that does not divide the side, or a factor of 0, gives an empty result.
  EXPECT_TRUE(reduce_icon(three, 3, 3, 2).rgba.empty());
  EXPECT_TRUE(reduce_icon(three, 3, 3, 0).rgba.empty());
  // A 3 by 4 picture would need 48 bytes, but only 36 are given.
  EXPECT_TRUE(reduce_icon(three, 3, 4, 1).rgba.empty());  // fewer bytes than the size says
  // Factor 1 returns the picture unchanged, at its own size.
  const IconImage same = reduce_icon(three, 3, 3, 1);
  EXPECT_EQ(3, same.width);
  EXPECT_EQ(three, same.rgba);
}

TEST(WindowIcon, BuiltInPictureReducesToTheIconSide) {
  // Asking for more than 1024 gives the full 1024-pixel picture.
  const IconImage full = decode_window_icon(4096);
  ASSERT_EQ(1024, full.width);
  ASSERT_EQ(1024, full.height);
  const IconImage icon = decode_window_icon(kWindowIconSide);
  EXPECT_EQ(kWindowIconSide, icon.width);
  EXPECT_EQ(kWindowIconSide, icon.height);
  // The icon must equal the full picture reduced by 1024 / kWindowIconSide.
  EXPECT_EQ(reduce_icon(full.rgba, 1024, 1024, 1024 / kWindowIconSide).rgba, icon.rgba);
}

TEST(WindowIcon, PreparedIconIsTheSameForEveryWindow) {
  prepare_window_icon();
  prepare_window_icon();  // a second request starts nothing new
  const IconImage& first = window_icon_image();
  // The same object comes back on every call, so every window shares one image.
  EXPECT_EQ(&first, &window_icon_image());
  EXPECT_EQ(decode_window_icon(kWindowIconSide).rgba, first.rgba);
}

}  // namespace
}  // namespace vardoke::presentation
