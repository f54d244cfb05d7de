#include "enhance/xbrz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "enhance/nearest_scale.h"
#include "enhance/pixel_words.h"
#include "enhance/xbrz_shapes.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using test::bytes_of;
using test::Words;
using test::words_of;
using testkit::rgba_word;

constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

TEST(XbrzDistance, KnownValues) {
  EXPECT_NEAR(xbrz_distance(argb(255, 0, 0, 0), argb(255, 255, 255, 255)), 255.0, 1e-9);
  // Red against black, worked by hand: Y = 66.9885, Cb = -35.6057, Cr = 127.5.
  EXPECT_NEAR(xbrz_distance(argb(255, 255, 0, 0), argb(255, 0, 0, 0)), 148.362, 1e-3);
  EXPECT_EQ(xbrz_distance(argb(0, 255, 0, 0), argb(0, 0, 0, 255)), 0.0);     // both transparent
  EXPECT_EQ(xbrz_distance(argb(0, 0, 0, 0), argb(255, 200, 10, 3)), 255.0);  // transparent vs opaque
  EXPECT_EQ(xbrz_distance(argb(255, 9, 8, 7), argb(255, 9, 8, 7)), 0.0);
  // Equal partial alpha scales the colour distance.
  EXPECT_NEAR(xbrz_distance(argb(128, 0, 0, 0), argb(128, 255, 255, 255)), 128.0, 1e-9);
  // Blue 40 against black, by hand: Y = 2.372, Cb = 20.0, Cr = -1.6086; luma carries no extra
  // weight and the distance is not divided by 255.
  EXPECT_NEAR(xbrz_distance(argb(255, 0, 0, 0), argb(255, 0, 0, 40)), 20.2043, 1e-3);
}

TEST(XbrzDistance, TableFormGivesTheSameValues) {
  const std::uint32_t colours[] = {argb(255, 0, 0, 0),    argb(255, 255, 255, 255), argb(0, 10, 20, 30),
                                   argb(128, 255, 0, 0),  argb(1, 3, 200, 9),       argb(254, 100, 101, 102),
                                   argb(255, 40, 90, 200), argb(77, 0, 255, 0)};
  for (std::uint32_t p : colours) {
    for (std::uint32_t q : colours) {
      EXPECT_EQ(xbrz_distance(p, q, XbrzDistance::YCbCr), xbrz_distance(p, q, XbrzDistance::YCbCrTable))
          << std::hex << p << " " << q;
    }
  }
}

TEST(XbrzBlend, AlphaWeightedAndRounded) {
  struct Row {
    std::uint32_t cell, colour, m, n, expected;
  };
  const Row rows[] = {
      {argb(0, 1, 2, 3), argb(0, 200, 100, 50), 1, 2, 0},                         // both transparent
      {argb(0, 9, 9, 9), argb(255, 200, 100, 50), 1, 4, argb(64, 200, 100, 50)},  // into a transparent cell
      {argb(255, 200, 0, 0), argb(0, 0, 0, 255), 1, 4, argb(191, 200, 0, 0)},     // transparent colour
      {argb(255, 0, 0, 0), argb(255, 255, 255, 255), 1, 2, argb(255, 128, 128, 128)},  // 127.5 rounds up
      {argb(255, 0, 0, 0), argb(255, 255, 255, 255), 21, 100, argb(255, 54, 54, 54)},  // 53.55 → 54
      {argb(255, 10, 20, 30), argb(255, 10, 20, 30), 7, 8, argb(255, 10, 20, 30)},
  };
  for (const Row& row : rows) {
    std::uint32_t cell = row.cell;
    xbrz_blend_toward(cell, row.colour, row.m, row.n);
    EXPECT_EQ(cell, row.expected) << std::hex << row.cell << " <- " << row.colour << " " << std::dec << row.m << "/"
                                  << row.n;
  }
}

TEST(XbrzConfig, Defaults) {
  const XbrzConfig c;
  EXPECT_EQ(c.color_tolerance, 30);
  EXPECT_EQ(c.center_weight, 4);
  EXPECT_EQ(c.dominant_ratio, 3.6);
  EXPECT_EQ(c.steep_ratio, 2.4);
}

TEST(XbrzShapes, SteepIsShallowTransposedAndCellsAreDistinct) {
  for (int s = 2; s <= 6; ++s) {
    const XbrzShapes& shapes = xbrz_shapes(s);
    std::set<std::tuple<int, int, int, int>> shallow, steep;
    for (const auto& c : shapes.shallow) shallow.emplace(c.col, c.row, c.m, c.n);
    for (const auto& c : shapes.steep) steep.emplace(c.row, c.col, c.m, c.n);
    EXPECT_EQ(shallow, steep) << s;
    for (auto shape : {shapes.shallow, shapes.steep, shapes.steep_and_shallow, shapes.diagonal, shapes.corner}) {
      std::set<std::pair<int, int>> cells;
      for (const auto& c : shape) {
        EXPECT_TRUE(cells.emplace(c.row, c.col).second) << s;
        EXPECT_LT(c.row, s);
        EXPECT_LT(c.col, s);
        EXPECT_TRUE(c.n == 0 || c.m < c.n);
      }
    }
  }
}

TEST(XbrzScale, SizesAndTrivialImages) {
  const std::uint32_t c = rgba_word(30, 60, 90, 200);
  for (int f = 2; f <= 6; ++f) {
    EXPECT_EQ(words_of(xbrz_scale_with(bytes_of({c}), 1, 1, f)), Words(static_cast<std::size_t>(f * f), c)) << f;
    const auto out = xbrz_scale_with(bytes_of(Words(5 * 3, c)), 5, 3, f);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(5 * f * 3 * f * 4));
    EXPECT_EQ(words_of(out), Words(static_cast<std::size_t>(15 * f * f), c)) << f;
  }
  EXPECT_TRUE(xbrz_scale_with({}, 0, 3, 2).empty());
  EXPECT_THROW(xbrz_scale_with(bytes_of({c}), 1, 1, 1), std::invalid_argument);
  EXPECT_THROW(xbrz_scale_with(bytes_of({c}), 1, 1, 7), std::invalid_argument);
  EXPECT_THROW(xbrz_scale_with(bytes_of({c}), 2, 1, 2), std::invalid_argument);
}

TEST(XbrzScale, CheckerboardHasEqualSumsAndNoBlends) {
  const std::uint32_t a = rgba_word(0, 0, 0), b = rgba_word(255, 255, 255);
  Words in;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 10; ++x) in.push_back(((x + y) & 1) ? a : b);
  }
  for (int f = 2; f <= 6; ++f) {
    EXPECT_EQ(xbrz_scale_with(bytes_of(in), 10, 9, f), nearest_scale(bytes_of(in), 10, 9, f)) << f;
  }
}

TEST(XbrzScale, TransparentPixelsOfDifferentColourAreUnequal) {
  // Distance 0 but unequal words: the pre-pass does not stop at its first step, and since all
  // distances are 0 the sums tie, so nothing is blended; the colours survive unchanged.
  const std::uint32_t t1 = rgba_word(255, 0, 0, 0), t2 = rgba_word(0, 0, 255, 0);
  const Words in = {t1, t2, t2, t1};
  EXPECT_EQ(xbrz_scale_with(bytes_of(in), 2, 2, 3), nearest_scale(bytes_of(in), 2, 2, 3));
}

TEST(XbrzScale, DiagonalLineIsSmoothed) {
  // A one-pixel black diagonal on white: blocks along it get blended cells, so grey values appear,
  // and the result stays symmetric under transposition like the input.
  const std::uint32_t k = rgba_word(0, 0, 0), w = rgba_word(255, 255, 255);
  Words in(64, w);
  for (int i = 0; i < 8; ++i) in[static_cast<std::size_t>(i * 8 + i)] = k;
  for (int f = 2; f <= 6; ++f) {
    const Words out = words_of(xbrz_scale_with(bytes_of(in), 8, 8, f));
    const int n = 8 * f;
    int greys = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const std::uint32_t p = out[static_cast<std::size_t>(y * n + x)];
        EXPECT_EQ(p, out[static_cast<std::size_t>(x * n + y)]) << f << " " << x << "," << y;
        if (p != k && p != w) ++greys;
      }
    }
    EXPECT_GT(greys, 0) << f;
  }
}

TEST(XbrzScale, EdgesBehaveAsIfTheyContinued) {
  // A horizontal line touching the left edge is drawn as if it went on beyond it: a picture grown
  // by repeated edge pixels gives the same inner result.
  const std::vector<std::uint32_t> palette = {rgba_word(0, 0, 0), rgba_word(255, 255, 255), rgba_word(200, 30, 30),
                                              rgba_word(0, 0, 0, 0)};
  for (int f = 2; f <= 6; ++f) {
    const auto p = testkit::random_picture(13, 11, palette, static_cast<std::uint32_t>(40 + f), true);
    const auto grown = testkit::with_repeated_border(p, 4);
    const auto big = xbrz_scale_with(grown.rgba, grown.width, grown.height, f);
    EXPECT_EQ(xbrz_scale_with(p.rgba, p.width, p.height, f),
              testkit::crop(big, grown.width * f, 4 * f, 4 * f, 13 * f, 11 * f))
        << f;
  }
}

TEST(XbrzRows, AnySplitOfTheRowsGivesTheSameTarget) {
  const std::vector<std::uint32_t> palette = {argb(255, 0, 0, 0), argb(255, 255, 255, 255), argb(255, 200, 30, 30),
                                              argb(0, 0, 0, 0), argb(128, 0, 90, 200)};
  const auto p = testkit::random_picture(23, 19, palette, 99, true);
  const Words src = words_of(p.rgba);
  const XbrzConfig config;
  for (int f = 2; f <= 6; ++f) {
    const std::size_t size = static_cast<std::size_t>(23 * f * 19 * f);
    Words whole(size), split(size);
    xbrz_scale_rows(f, src.data(), whole.data(), 23, 19, config, XbrzDistance::YCbCr, 0, 19);
    // Bands of one, two and several rows, with an empty and an out-of-range call mixed in.
    const std::pair<int, int> bands[] = {{-3, 1}, {1, 2}, {2, 4}, {4, 4}, {4, 11}, {11, 12}, {12, 30}};
    for (auto [first, end] : bands) {
      xbrz_scale_rows(f, src.data(), split.data(), 23, 19, config, XbrzDistance::YCbCr, first, end);
    }
    EXPECT_EQ(whole, split) << f;
  }
}

}  // namespace
}  // namespace vardoke::enhance
