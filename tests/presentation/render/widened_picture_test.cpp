/*
 * Tests for compose_wide_canvas. It builds a canvas 2 x margin wider than the 320 by 200 centre
 * and copies the centre between the margins with alpha forced to 255. Each margin is filled from a
 * neighbour picture, a background, the centre's own far side, or a mirror of the centre's edge,
 * and can darken towards the outer edge. Every source is a gradient whose pixels encode their own
 * column, row and picture id, so one compared pixel tells which source and column filled it.
 */
#include "presentation/render/widescreen/widened_picture.h"

#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace vardoke::presentation {
namespace {

using testing::Px;

Px at(const std::vector<std::uint8_t>& c, std::int32_t w, std::int32_t x, std::int32_t y) {
  // Reads the four RGBA bytes of (x, y) from a row-major buffer w pixels wide.
  const std::uint8_t* p = c.data() + (static_cast<std::size_t>(y) * w + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void set(FrameBuffer& f, std::int32_t x, std::int32_t y, Px v) {
  std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
  p[0] = v.r;
  p[1] = v.g;
  p[2] = v.b;
  p[3] = v.a;
}

// Pixel (x, y) of picture `id` says where it came from; alpha 0.
Px g(std::int32_t x, std::int32_t y, std::int32_t id, std::uint8_t alpha = 255) {
  // Columns above 255 spill into blue: x = 300 gives red 44 and blue id * 2 + 1, so all 320
  // columns stay distinct.
  return {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(id * 2 + x / 256),
          alpha};
}

FrameBuffer gradient(std::int32_t id) {
  FrameBuffer f;
  for (std::int32_t y = 0; y < 200; ++y) {
    // Alpha 0 throughout shows that the composed canvas sets alpha on its own.
    for (std::int32_t x = 0; x < 320; ++x) set(f, x, y, g(x, y, id, 0));
  }
  return f;
}

TEST(ComposeWideCanvas, NoMarginIsTheCentreMadeOpaque) {
  const FrameBuffer centre = gradient(7);
  std::vector<std::uint8_t> out;
  compose_wide_canvas(out, 0, centre, nullptr, nullptr, {});
  ASSERT_EQ(centre.rgba.size(), out.size());
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(i % 4 == 3 ? 255 : centre.rgba[i], out[i]) << i;
}

TEST(ComposeWideCanvas, MarginsTakeNeighboursBackgroundWrapOrMirror) {
  const FrameBuffer centre = gradient(1);
  const FrameBuffer left = gradient(2);
  const FrameBuffer right = gradient(3);
  const FrameBuffer background = gradient(4);
  const std::int32_t m = 10;
  // 340 = 320 + 2 * 10.
  const std::int32_t w = 340;
  std::vector<std::uint8_t> out;
  WideCanvasParams p;
  p.first_neighbour_row = 50;
  compose_wide_canvas(out, m, centre, &left, &right, p);
  EXPECT_EQ(g(44, 0, 1), at(out, w, m + 44, 0));
  EXPECT_EQ(g(310, 60, 2), at(out, w, 0, 60));     // left neighbour column 320 - m
  EXPECT_EQ(g(9, 60, 3), at(out, w, w - 1, 60));   // right neighbour column m - 1
  EXPECT_EQ(g(9, 10, 1), at(out, w, 0, 10));       // above the neighbour rows: the mirror
  p.first_neighbour_row = 0;
  p.background = &background;
  compose_wide_canvas(out, m, centre, nullptr, nullptr, p);
  // The left margin's column 1 takes background column 320 - 10 + 1 = 311.
  EXPECT_EQ(g(311, 20, 4), at(out, w, 1, 20));
  EXPECT_EQ(g(8, 160, 1), at(out, w, 1, 160));     // below the sky: the mirror
  p.background_all_rows = true;
  compose_wide_canvas(out, m, centre, nullptr, nullptr, p);
  EXPECT_EQ(g(311, 160, 4), at(out, w, 1, 160));
  p = {};
  p.wrap_top = true;
  compose_wide_canvas(out, m, centre, nullptr, nullptr, p);
  EXPECT_EQ(g(311, 20, 1), at(out, w, 1, 20));     // the centre's own right part
  EXPECT_EQ(g(1, 20, 1), at(out, w, w - 9, 20));   // and its own left part
  // Row 160 is not wrapped, so right margin column 1 (x = 331) mirrors centre column 319 - 1 =
  // 318.
  EXPECT_EQ(g(318, 160, 1), at(out, w, w - 9, 160));
  p.black_bottom_left = true;
  compose_wide_canvas(out, m, centre, &left, &right, p);
  // The lower left margin turns black even with a left neighbour given, while the right margin's
  // column 2 still comes from the right neighbour.
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, w, 3, 180));
  EXPECT_EQ(g(2, 180, 3), at(out, w, w - 8, 180));
}

TEST(ComposeWideCanvas, BlackMirrorPixelsGiveWayToTheFirstColouredOneInwards) {
  FrameBuffer centre;
  set(centre, 3, 5, {200, 0, 0, 255});
  set(centre, 316, 5, {0, 0, 90, 255});
  // With m = 4, canvas column x < 4 mirrors centre column 3 - x, and canvas column 324 + k mirrors
  // centre column 319 - k, so w - 1 maps to 316.
  const std::int32_t m = 4;
  const std::int32_t w = 328;
  std::vector<std::uint8_t> out;
  compose_wide_canvas(out, m, centre, nullptr, nullptr, {});
  EXPECT_EQ((Px{200, 0, 0, 255}), at(out, w, 3, 5));      // mirror column 0 is black: column 3 shows
  EXPECT_EQ((Px{200, 0, 0, 255}), at(out, w, 0, 5));      // mirror column 3 itself
  EXPECT_EQ((Px{0, 0, 90, 255}), at(out, w, w - 1, 5));
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, w, 0, 6));        // a black row stays black
  WideCanvasParams plain;
  plain.plain_mirror = true;
  compose_wide_canvas(out, m, centre, nullptr, nullptr, plain);
  EXPECT_EQ((Px{0, 0, 0, 255}), at(out, w, 3, 5));
}

TEST(ComposeWideCanvas, EdgesDarkenTowardsTheOutside) {
  FrameBuffer white;
  for (std::size_t i = 0; i < white.rgba.size(); ++i) white.rgba[i] = 255;
  const std::int32_t m = 10;
  const std::int32_t w = 340;
  std::vector<std::uint8_t> out;
  WideCanvasParams p;
  p.edge_brightness = 0.5f;
  compose_wide_canvas(out, m, white, &white, &white, p);
  // 255 * 0.5 = 127.5 truncates to 127 at each outermost column, and brightness rises to full by
  // the innermost margin column.
  EXPECT_EQ(127, at(out, w, 0, 0).r);
  EXPECT_EQ(255, at(out, w, m - 1, 0).r);
  EXPECT_EQ(255, at(out, w, m + 100, 0).r);
  // Column 330 is the first right margin column and stays at full brightness.
  EXPECT_EQ(255, at(out, w, m + 320, 0).r);
  EXPECT_EQ(127, at(out, w, w - 1, 0).r);
  EXPECT_EQ(198, at(out, w, 5, 0).r);  // 0.5 + 5/9 * 0.5, truncated
}

}  // namespace
}  // namespace vardoke::presentation
