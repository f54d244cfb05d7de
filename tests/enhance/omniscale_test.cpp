#include "enhance/omniscale.h"

#include <gtest/gtest.h>

#include "enhance/pixel_words.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using test::bytes_of;
using test::Words;
using test::words_of;
using testkit::rgba_word;

// 4 × 4 with the left two columns `left` and the right two `right`.
std::vector<std::uint8_t> vertical_split(std::uint32_t left, std::uint32_t right) {
  Words w;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) w.push_back(x < 2 ? left : right);
  }
  return bytes_of(w);
}

std::uint32_t output_at(const std::vector<std::uint8_t>& out, int out_width, int x, int y) {
  return words_of(out)[static_cast<std::size_t>(y * out_width + x)];
}

TEST(OmniScale, SingleColourEverywhere) {
  const std::uint32_t c = rgba_word(12, 200, 77, 190);
  for (int f = 2; f <= 6; ++f) {
    EXPECT_EQ(words_of(omniscale(bytes_of(Words(12, c)), 4, 3, f)), Words(static_cast<std::size_t>(12 * f * f), c)) << f;
    EXPECT_EQ(words_of(omniscale(bytes_of({c}), 1, 1, f)), Words(static_cast<std::size_t>(f * f), c)) << f;
  }
}

TEST(OmniScale, EmptyAndInvalid) {
  EXPECT_TRUE(omniscale({}, 0, 4, 3).empty());
  EXPECT_THROW(omniscale(bytes_of({1}), 1, 1, 0), std::invalid_argument);
  EXPECT_THROW(omniscale(std::vector<std::uint8_t>(4), 2, 1, 2), std::invalid_argument);
}

// The output pixel (3, 0) at factor 2 lies in the right half of the block of source pixel (1, 0),
// the last pixel of the left colour: its quarter looks right, at the other colour.
TEST(OmniScale, ColoursUnderTheThresholdsShowNoEdge) {
  // Greys 4 apart differ by less than the luma threshold: no edge, so the open-area rule mixes in a
  // quarter of the right grey: 100·0.75 + 104·0.25 = 101.
  const auto near = omniscale(vertical_split(rgba_word(100, 100, 100), rgba_word(104, 104, 104)), 4, 4, 2);
  EXPECT_EQ(output_at(near, 8, 3, 0), rgba_word(101, 101, 101));
  // Greys 10 apart are different: a straight vertical edge stays sharp.
  const auto far = omniscale(vertical_split(rgba_word(100, 100, 100), rgba_word(110, 110, 110)), 4, 4, 2);
  EXPECT_EQ(output_at(far, 8, 3, 0), rgba_word(100, 100, 100));
  EXPECT_EQ(output_at(far, 8, 4, 0), rgba_word(110, 110, 110));
}

TEST(OmniScale, AlphaIsIgnoredByThePatternButBlended) {
  // Opaque and fully transparent of the same colour compare equal, so the mix happens, alpha
  // included: 255·0.75 = 191.25, which goes to the nearest byte, 191.
  const auto out = omniscale(vertical_split(rgba_word(50, 60, 70, 255), rgba_word(50, 60, 70, 0)), 4, 4, 2);
  EXPECT_EQ(output_at(out, 8, 3, 0), rgba_word(50, 60, 70, 191));
  EXPECT_EQ(output_at(out, 8, 4, 0), rgba_word(50, 60, 70, 64));  // 255·0.25 = 63.75 → 64
}

TEST(OmniScale, DiagonalEdgeIsAntiAliased) {
  // A black/white staircase must produce intermediate greys along the diagonal at every factor, and
  // only greys (the three channels stay equal).
  const std::uint32_t k = rgba_word(0, 0, 0), w = rgba_word(255, 255, 255);
  const Words in = {k, w, w, w, w, w,  //
                    k, k, w, w, w, w,  //
                    k, k, k, w, w, w,  //
                    k, k, k, k, w, w,  //
                    k, k, k, k, k, w,  //
                    k, k, k, k, k, k};
  for (int f = 2; f <= 6; ++f) {
    int greys = 0;
    for (std::uint32_t p : words_of(omniscale(bytes_of(in), 6, 6, f))) {
      const auto r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
      EXPECT_TRUE(r == g && g == b && (p >> 24) == 255) << std::hex << p;
      if (r != 0 && r != 255) ++greys;
    }
    EXPECT_GT(greys, 0) << f;
  }
}

TEST(OmniScale, EdgesBehaveAsIfTheyContinued) {
  const std::vector<std::uint32_t> palette = {rgba_word(10, 10, 10), rgba_word(240, 240, 240), rgba_word(0, 120, 0),
                                              rgba_word(0, 0, 0, 0)};
  for (int f : {2, 3, 5}) {
    const auto p = testkit::random_picture(11, 9, palette, static_cast<std::uint32_t>(f), true);
    const auto grown = testkit::with_repeated_border(p, 2);
    const auto big = omniscale(grown.rgba, grown.width, grown.height, f);
    EXPECT_EQ(omniscale(p.rgba, p.width, p.height, f), testkit::crop(big, grown.width * f, 2 * f, 2 * f, 11 * f, 9 * f))
        << f;
  }
}

TEST(OmniScale, PatternRuleTable) {
  EXPECT_EQ(omniscale_pattern_rule(0x00) & 0x1F, 17);  // open area
  EXPECT_EQ(omniscale_pattern_rule(0x29) & 0x1F, 13);  // straight edge on the w0, w3, w6 side
  EXPECT_EQ(omniscale_pattern_rule(0x2F) & 0x1F, 7);   // curved corner
  EXPECT_EQ(omniscale_pattern_rule(0xFF) & 0x1F, 7);   // the curved-corner test matches first
  EXPECT_NE(omniscale_pattern_rule(0x37) & (1u << 5), 0u);  // rule 1's pattern
}

}  // namespace
}  // namespace vardoke::enhance
