// Pictures written by netpbm's ppmtoilbm. Its rows are padded to 16-bit words, which equals this
// game's byte padding when the width is a multiple of 16; it chooses its own colour order, so the
// decoded colours are compared, not the indices.
#include <random>

#include <gtest/gtest.h>

#include "formats/file_lookup.h"
#include "formats/pc1.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace vardoke::formats {
namespace {

using testkit::have_tool;
using testkit::run_tool;
using testkit::shell_quote;

// Holds one pixel's red, green and blue bytes, in the order a binary PPM stores them.
struct Colour {
  std::uint8_t r, g, b;
};

// Builds a binary P6 PPM with maxval 255. A text header gives the width and height, followed by
// three raw bytes per pixel in the vector's order.
std::string write_ppm(int width, int height, const std::vector<Colour>& pixels) {
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (const Colour& c : pixels) {
    ppm += static_cast<char>(c.r);
    ppm += static_cast<char>(c.g);
    ppm += static_cast<char>(c.b);
  }
  return ppm;
}

TEST(Pc1FromPpmtoilbm, DecodesToTheSameColours) {
  // The test depends on the external ppmtoilbm program, which have_tool looks for.
  VARDOKE_REQUIRE_TOOL(have_tool("ppmtoilbm"), "ppmtoilbm (netpbm) is not installed");
  testkit::TempDir dir;
  std::mt19937 rng(2024);
  struct Case {
    int width, height, colours;
    const char* options;
  };
  const Case cases[] = {
      {16, 1, 2, "-compress"}, {16, 7, 16, "-nocompress"}, {32, 5, 7, "-compress"},
      {48, 12, 30, "-nocompress"}, {320, 20, 16, "-compress"}, {64, 9, 200, "-compress -maxplanes 8"},
  };
  for (const Case& c : cases) {
    // Each case gets a random palette of c.colours entries, and every pixel is drawn from it, so
    // the picture uses at most that many distinct colours.
    std::vector<Colour> palette(static_cast<std::size_t>(c.colours));
    for (Colour& p : palette) p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    std::vector<Colour> pixels(static_cast<std::size_t>(c.width) * c.height);
    for (Colour& p : pixels) p = palette[rng() % palette.size()];

    const auto ppm = dir.write("in.ppm", write_ppm(c.width, c.height, pixels));
    const auto ilbm = dir.path() / "out.ilbm";
    // The tool writes the ILBM to standard output, which is redirected into out.ilbm with its
    // messages discarded; run_tool must report success.
    ASSERT_TRUE(run_tool("ppmtoilbm " + std::string(c.options) + " " + shell_quote(ppm.string()) + " > " +
                         shell_quote(ilbm.string()) + " 2>/dev/null"));
    const Pc1Image img = parse_pc1(read_file_bytes(ilbm));
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Each index is checked against the palette size before it is looked up.
      ASSERT_LT(img.pixels[i], img.palette.size());
      const Rgb got = img.palette[img.pixels[i]];
      // Both sides pass through pc1_component, so only the top six bits of each component have to
      // survive the tool's conversion.
      const Rgb want{pc1_component(pixels[i].r), pc1_component(pixels[i].g), pc1_component(pixels[i].b)};
      ASSERT_EQ(got, want) << c.width << "x" << c.height << " pixel " << i;
    }
  }
}

}  // namespace
}  // namespace vardoke::formats
