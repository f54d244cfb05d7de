/*
 * Checks scale2x, scale3x, eagle_2x and nearest_scale. The tests use small hand-worked pictures,
 * cases shared by every fixed-factor scaler (one pixel, one colour, empty, short or negative
 * input, an alpha-only difference) and random few-colour pictures. Each random picture is compared
 * word for word against a plain reference form of the same rule. Pictures go in as RGBA bytes
 * through bytes_of, and outputs are compared as 32-bit words through words_of.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enhance/eagle.h"
#include "enhance/nearest_scale.h"
#include "enhance/scale_nx.h"
#include "enhance/pixel_words.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using testkit::RgbaPicture;
using testkit::rgba_word;
using test::bytes_of;
using test::Words;
using test::words_of;

constexpr std::uint32_t X = rgba_word(255, 0, 0);
constexpr std::uint32_t Y = rgba_word(0, 0, 255);

// ---- Textbook forms, written the way the rules are usually published (no shared guard) ----------

struct Grid {
  // Reads clamp to the picture, so a neighbour outside it is the nearest edge pixel. For example,
  // at(-1, 0) on a row 3 wide gives px[0], and at(3, 0) gives px[2].
  const Words& px;
  int w, h;
  std::uint32_t at(int x, int y) const {
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return px[static_cast<std::size_t>(y * w + x)];
  }
};

// Each quarter of the 2 x 2 block takes a side neighbour's colour when its two adjacent sides
// agree and the opposite sides differ. Otherwise it keeps E.
Words textbook_scale2x(const Words& in, int w, int h) {
  const Grid g{in, w, h};
  Words out(static_cast<std::size_t>(4 * w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto B = g.at(x, y - 1), D = g.at(x - 1, y), E = g.at(x, y), F = g.at(x + 1, y), H = g.at(x, y + 1);
      const auto E0 = (D == B && B != F && D != H) ? D : E;
      const auto E1 = (B == F && B != D && F != H) ? F : E;
      const auto E2 = (D == H && D != B && H != F) ? D : E;
      const auto E3 = (H == F && D != H && B != F) ? F : E;
      // For w = 2 and the pixel (1, 1), top = 2 * 4 + 2 = 10 and bottom = 14.
      const std::size_t top = static_cast<std::size_t>((2 * y) * (2 * w) + 2 * x);
      const std::size_t bottom = top + static_cast<std::size_t>(2 * w);
      out[top] = E0, out[top + 1] = E1, out[bottom] = E2, out[bottom + 1] = E3;
    }
  }
  return out;
}

Words textbook_scale3x(const Words& in, int w, int h) {
  const Grid g{in, w, h};
  Words out(static_cast<std::size_t>(9 * w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto A = g.at(x - 1, y - 1), B = g.at(x, y - 1), C = g.at(x + 1, y - 1);
      const auto D = g.at(x - 1, y), E = g.at(x, y), F = g.at(x + 1, y);
      const auto G = g.at(x - 1, y + 1), H = g.at(x, y + 1), I = g.at(x + 1, y + 1);
      // The corners follow the scale2x rule. Each edge cell also needs the far diagonal to differ
      // from E, so a straight line does not grow a bump.
      const std::uint32_t e[9] = {
          (D == B && B != F && D != H) ? D : E,
          ((D == B && B != F && D != H && E != C) || (B == F && B != D && F != H && E != A)) ? B : E,
          (B == F && B != D && F != H) ? F : E,
          ((D == B && B != F && D != H && E != G) || (D == H && D != B && H != F && E != A)) ? D : E,
          E,
          ((B == F && B != D && F != H && E != I) || (H == F && D != H && B != F && E != C)) ? F : E,
          (D == H && D != B && H != F) ? D : E,
          ((D == H && D != B && H != F && E != I) || (H == F && D != H && B != F && E != G)) ? H : E,
          (H == F && D != H && B != F) ? F : E,
      };
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          // The block for (x, y) starts at row 3y and column 3x of an output 3w wide.
          out[static_cast<std::size_t>((3 * y + r) * (3 * w) + 3 * x + c)] = e[3 * r + c];
        }
      }
    }
  }
  return out;
}

// Eagle as usually drawn: S T U / V C W / X Y Z around the centre C; 1 2 / 3 4 the output block.
Words textbook_eagle(const Words& in, int w, int h) {
  const Grid g{in, w, h};
  Words out(static_cast<std::size_t>(4 * w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto S = g.at(x - 1, y - 1), T = g.at(x, y - 1), U = g.at(x + 1, y - 1);
      const auto V = g.at(x - 1, y), C = g.at(x, y), W = g.at(x + 1, y);
      const auto Xp = g.at(x - 1, y + 1), Yp = g.at(x, y + 1), Z = g.at(x + 1, y + 1);
      auto o1 = C, o2 = C, o3 = C, o4 = C;
      if (V == S && S == T) o1 = S;
      if (T == U && U == W) o2 = U;
      if (V == Xp && Xp == Yp) o3 = Xp;
      if (W == Z && Z == Yp) o4 = Z;
      const std::size_t top = static_cast<std::size_t>((2 * y) * (2 * w) + 2 * x);
      const std::size_t bottom = top + static_cast<std::size_t>(2 * w);
      out[top] = o1, out[top + 1] = o2, out[bottom] = o3, out[bottom + 1] = o4;
    }
  }
  return out;
}

// ---- Worked examples ---------------------------------------------------------------------------

TEST(Scale2x, CrossPatternTwoByTwo) {
  // At the top-left X, clamping makes B and D X as well. The Y pair F and H then fills only the
  // bottom-right quarter, which gives X X / X Y.
  const auto out = words_of(scale2x(bytes_of({X, Y, Y, X}), 2, 2));
  EXPECT_EQ(out, (Words{X, X, Y, Y, X, Y, X, Y, Y, X, Y, X, Y, Y, X, X}));
}

TEST(Scale2x, ThreeByThreeCorner) {
  const auto out = words_of(scale2x(bytes_of({X, X, Y, X, Y, Y, Y, Y, Y}), 3, 3));
  EXPECT_EQ(out, (Words{X, X, X, X, Y, Y,  //
                        X, X, X, Y, Y, Y,  //
                        X, X, X, Y, Y, Y,  //
                        X, Y, Y, Y, Y, Y,  //
                        Y, Y, Y, Y, Y, Y,  //
                        Y, Y, Y, Y, Y, Y}));
}

// Clamped reads make every outer corner agree with the centre, while each inner corner's diagonal
// differs from its sides. So every pixel becomes a solid 2 x 2 block.
TEST(Eagle2x, CrossPatternKeepsBlocks) {
  const auto out = words_of(eagle_2x(bytes_of({X, Y, Y, X}), 2, 2));
  EXPECT_EQ(out, (Words{X, X, Y, Y, X, X, Y, Y, Y, Y, X, X, Y, Y, X, X}));
}

TEST(NearestScale, TwoByOneByFive) {
  // The 2 x 1 picture at factor 5 becomes 10 x 5: columns 0 to 4 are X and columns 5 to 9 are Y.
  const auto out = words_of(nearest_scale(bytes_of({X, Y}), 2, 1, 5));
  ASSERT_EQ(out.size(), 50u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out[static_cast<std::size_t>(y * 10 + x)], x < 5 ? X : Y) << x << "," << y;
  }
}

TEST(NearestScale, FactorOneOrLessCopies) {
  const auto in = bytes_of({X, Y, Y, X});
  EXPECT_EQ(nearest_scale(in, 2, 2, 1), in);
  EXPECT_EQ(nearest_scale(in, 2, 2, 0), in);
}

// factor gives each output's side per input pixel, so the shared tests can work out the expected
// size.
struct FixedScaler {
  std::string name;
  int factor;
  std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&, int, int)> run;
};

std::vector<FixedScaler> fixed_scalers() {
  return {{"scale2x", 2, scale2x},
          {"scale3x", 3, scale3x},
          {"eagle_2x", 2, eagle_2x},
          {"nearest x4", 4, [](const auto& p, int w, int h) { return nearest_scale(p, w, h, 4); }}};
}

// With one pixel every clamped neighbour is the pixel itself, so no rule can change a colour.
TEST(ClassicScalers, OnePixelGivesCopies) {
  for (const auto& s : fixed_scalers()) {
    const auto out = words_of(s.run(bytes_of({X}), 1, 1));
    EXPECT_EQ(out, Words(static_cast<std::size_t>(s.factor * s.factor), X)) << s.name;
  }
}

TEST(ClassicScalers, SingleColourStaysSingleColour) {
  // The 13 x 7 picture of 91 pixels gives 364 words at factor 2 and 1456 at factor 4.
  const RgbaPicture p = testkit::random_picture(13, 7, {Y}, 1, false);
  for (const auto& s : fixed_scalers()) {
    const auto out = words_of(s.run(p.rgba, p.width, p.height));
    EXPECT_EQ(out, Words(static_cast<std::size_t>(13 * 7 * s.factor * s.factor), Y)) << s.name;
  }
}

TEST(ClassicScalers, EmptyImageGivesEmptyResult) {
  for (const auto& s : fixed_scalers()) {
    // A zero width or height gives an empty result even when the other side is not zero.
    EXPECT_TRUE(s.run({}, 0, 5).empty()) << s.name;
    EXPECT_TRUE(s.run({}, 4, 0).empty()) << s.name;
  }
}

TEST(ClassicScalers, ShortPixelDataIsRejected) {
  for (const auto& s : fixed_scalers()) {
    // 15 bytes is one short of the 16 that a 2 x 2 RGBA picture needs. A negative width is refused
    // even with no data.
    EXPECT_THROW(s.run(std::vector<std::uint8_t>(15), 2, 2), std::invalid_argument) << s.name;
    EXPECT_THROW(s.run({}, -1, 2), std::invalid_argument) << s.name;
  }
}

TEST(ClassicScalers, AlphaOnlyDifferenceCounts) {
  // With X' differing from X only in alpha, the cross pattern must behave as with two colours.
  const std::uint32_t Xa = X & 0x00FFFFFFu;
  const auto out = words_of(scale2x(bytes_of({X, Xa, Xa, X}), 2, 2));
  EXPECT_EQ(out, (Words{X, X, Xa, Xa, X, Xa, X, Xa, Xa, X, Xa, X, Xa, Xa, X, X}));
}

// ---- Against the textbook forms on random few-colour pictures ------------------------------------

TEST(ClassicScalers, MatchTextbookRulesOnRandomPictures) {
  const std::vector<std::vector<std::uint32_t>> palettes = {
      {X, Y},
      {X, Y, rgba_word(0, 255, 0)},
      {X, X & 0x00FFFFFFu, Y},  // two colours that differ only in alpha
  };
  struct Size {
    int w, h;
  };
  // Pictures one pixel wide or one pixel high make every read above and below, or left and right,
  // clamp to the edge.
  const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 11}, {40, 37}};
  // The seed goes up for each picture, so no two pictures in the loop are the same.
  std::uint32_t seed = 1;
  for (const auto& palette : palettes) {
    for (const Size& size : sizes) {
      for (bool blobby : {false, true}) {
        const RgbaPicture p = testkit::random_picture(size.w, size.h, palette, seed++, blobby);
        const Words in = words_of(p.rgba);
        EXPECT_EQ(words_of(scale2x(p.rgba, p.width, p.height)), textbook_scale2x(in, p.width, p.height)) << seed;
        EXPECT_EQ(words_of(scale3x(p.rgba, p.width, p.height)), textbook_scale3x(in, p.width, p.height)) << seed;
        EXPECT_EQ(words_of(eagle_2x(p.rgba, p.width, p.height)), textbook_eagle(in, p.width, p.height)) << seed;
      }
    }
  }
}

}  // namespace
}  // namespace vardoke::enhance
