#include "enhance/mmpx.h"

#include <gtest/gtest.h>

#include <set>

#include "enhance/nearest_scale.h"
#include "enhance/pixel_words.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using test::bytes_of;
using test::Words;
using test::words_of;
using testkit::rgba_word;

// A 4 × 4 staircase: dark below the diagonal, light above it.
Words staircase(std::uint32_t dark, std::uint32_t light) {
  return {dark, light, light, light,  //
          dark, dark,  light, light,  //
          dark, dark,  dark,  light,  //
          dark, dark,  dark,  dark};
}

// Worked by hand: the light pixels on the diagonal give their bottom-left corner to the dark side
// (rule 3); the dark pixels do not grow into the light side, since a darker pixel never yields to a
// lighter one (the luminance test of rule 2); everything else stays a plain 2 × 2 copy.
Words staircase_expected(std::uint32_t dark, std::uint32_t light) {
  const Words in = staircase(dark, light);
  Words out = words_of(nearest_scale(bytes_of(in), 4, 4, 2));
  for (const auto& [x, y] : {std::pair{1, 0}, {2, 1}, {3, 2}}) {
    out[static_cast<std::size_t>((2 * y + 1) * 8 + 2 * x)] = dark;
  }
  return out;
}

TEST(Mmpx, StaircaseWorkedExample) {
  const std::uint32_t dark = rgba_word(20, 20, 60), light = rgba_word(230, 230, 200);
  EXPECT_EQ(words_of(mmpx_2x(bytes_of(staircase(dark, light)), 4, 4)), staircase_expected(dark, light));
}

TEST(Mmpx, AlphaOnlyDifferenceAndOpaqueIsDarker) {
  // Same colour, different alpha: different colours, and the more opaque one has the lower
  // luminance, so it plays the dark part of the staircase.
  const std::uint32_t opaque = rgba_word(10, 10, 10, 255), translucent = rgba_word(10, 10, 10, 128);
  EXPECT_EQ(words_of(mmpx_2x(bytes_of(staircase(opaque, translucent)), 4, 4)),
            staircase_expected(opaque, translucent));
}

TEST(Mmpx, UniformAndTinyImages) {
  const std::uint32_t c = rgba_word(1, 2, 3, 4);
  EXPECT_EQ(words_of(mmpx_2x(bytes_of({c}), 1, 1)), Words(4, c));
  EXPECT_EQ(words_of(mmpx_2x(bytes_of(Words(35, c)), 7, 5)), Words(140, c));
  EXPECT_TRUE(mmpx_2x({}, 0, 3).empty());
  EXPECT_TRUE(mmpx_2x({}, 3, 0).empty());
  EXPECT_THROW(mmpx_2x(std::vector<std::uint8_t>(8), 3, 1), std::invalid_argument);
}

TEST(Mmpx, OutputHoldsOnlyInputColours) {
  const std::vector<std::uint32_t> palette = {rgba_word(0, 0, 0), rgba_word(255, 255, 255), rgba_word(200, 0, 0),
                                              rgba_word(0, 0, 0, 0)};
  const auto p = testkit::random_picture(31, 29, palette, 7, true);
  const std::set<std::uint32_t> allowed(palette.begin(), palette.end());
  for (std::uint32_t w : words_of(mmpx_2x(p.rgba, p.width, p.height))) EXPECT_TRUE(allowed.count(w)) << std::hex << w;
}

TEST(Mmpx, EdgesBehaveAsIfTheyContinued) {
  // Reads beyond the border repeat the edge pixel, so a picture grown by three repeated pixels on
  // every side (the widest reach of the rules) gives the same inner blocks.
  const std::vector<std::uint32_t> palette = {rgba_word(10, 10, 10), rgba_word(240, 240, 240), rgba_word(0, 120, 0)};
  for (std::uint32_t seed : {3u, 4u, 5u}) {
    const auto p = testkit::random_picture(12, 10, palette, seed, true);
    const auto grown = testkit::with_repeated_border(p, 3);
    const auto big = mmpx_2x(grown.rgba, grown.width, grown.height);
    EXPECT_EQ(mmpx_2x(p.rgba, p.width, p.height), testkit::crop(big, grown.width * 2, 6, 6, 24, 20)) << seed;
  }
}

}  // namespace
}  // namespace vardoke::enhance
