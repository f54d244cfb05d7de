// Compares our xBRZ with the packaged xbrzscale tool, a build of the public xBRZ with its default
// settings. That build reads pixels beyond the border as transparent black, while ours repeats the
// edge pixels, so the tool gets the picture grown by repeated edge pixels and its output is cropped.
// Its colour distance is a coarser table and its blends truncate where ours round; its steep ratio
// is 2.2 where ours is 2.4. On pictures whose colours are equal or far apart (and whose distances
// never fall in the band between the two steep ratios) the shapes are the same, so the outputs differ
// only by the rounding of the blends: at most 1 per channel, or 2 where two corners blend into the
// same cell (noise pictures), since each blend can add its own rounding step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "enhance/xbrz.h"
#include "support/external_tool.h"
#include "support/png_io.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

using testkit::RgbaPicture;
using testkit::rgba_word;

constexpr int kBorder = 4;

std::filesystem::path find_tool(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string dirs(path);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    std::error_code ec;
    if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    start = end + 1;
  }
  return {};
}

struct Comparison {
  long pixels = 0;
  long differing = 0;  // pixels with some channel off by more than 1
  int max_channel_difference = 0;
};

// Runs the tool on `picture` at `factor`; nothing when it failed.
std::optional<std::vector<std::uint8_t>> reference_scale(const std::filesystem::path& tool, const RgbaPicture& picture,
                                                         int factor, const testkit::TempDir& dir) {
  const RgbaPicture grown = testkit::with_repeated_border(picture, kBorder);
  const auto in = dir.path() / "in.png";
  const auto out = dir.path() / "out.png";
  std::filesystem::remove(out);
  if (!testkit::write_png(in, grown)) return std::nullopt;
  const std::string command = "SDL_VIDEODRIVER=dummy '" + tool.string() + "' " + std::to_string(factor) + " '" +
                              in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  const auto scaled = testkit::read_png(out);
  if (!scaled || scaled->width != grown.width * factor || scaled->height != grown.height * factor) return std::nullopt;
  return testkit::crop(scaled->rgba, scaled->width, kBorder * factor, kBorder * factor, picture.width * factor,
                       picture.height * factor);
}

Comparison compare(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs) {
  Comparison c;
  c.pixels = static_cast<long>(ours.size() / 4);
  if (ours.size() != theirs.size()) {  // cannot happen after the size check; count it all as different
    c.differing = c.pixels;
    c.max_channel_difference = 255;
    return c;
  }
  for (std::size_t i = 0; i + 3 < ours.size() && i + 3 < theirs.size(); i += 4) {
    int worst = 0;
    for (std::size_t k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int{ours[i + k]} - int{theirs[i + k]}));
    c.max_channel_difference = std::max(c.max_channel_difference, worst);
    if (worst > 1) ++c.differing;
  }
  return c;
}

class XbrzReference : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = find_tool("xbrzscale");
    VARDOKE_REQUIRE_TOOL(!tool_.empty(), "xbrzscale is not installed (Debian package xbrzscale); comparison skipped");
  }
  std::filesystem::path tool_;
  testkit::TempDir dir_;
};

TEST_F(XbrzReference, EqualOrFarColoursMatchWithinOne) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> palette;
  };
  // Opaque palettes whose non-zero distances lie within a factor of 2.2 of each other, so no
  // shallow/steep test can land between the two steep ratios; and transparency with one colour,
  // where every distance is exactly 0 or 255 in both builds.
  const Case cases[] = {
      {"black and white", {rgba_word(0, 0, 0), rgba_word(255, 255, 255)}},
      {"four far colours", {rgba_word(0, 0, 0), rgba_word(255, 255, 255), rgba_word(255, 0, 0), rgba_word(0, 255, 0)}},
      {"sprite on transparency", {rgba_word(0, 0, 0, 0), rgba_word(250, 200, 40)}},
  };
  std::uint32_t seed = 11;
  for (const Case& c : cases) {
    for (int f = 2; f <= 6; ++f) {
      for (bool blobby : {true, false}) {
        const RgbaPicture p = testkit::random_picture(41, 37, c.palette, seed++, blobby);
        const auto theirs = reference_scale(tool_, p, f, dir_);
        ASSERT_TRUE(theirs.has_value()) << "xbrzscale failed on " << c.name;
        const Comparison cmp = compare(xbrz_scale_with(p.rgba, p.width, p.height, f), *theirs);
        EXPECT_LE(cmp.max_channel_difference, blobby ? 1 : 2)
            << c.name << " x" << f << (blobby ? " areas" : " noise") << ": " << cmp.differing
            << " pixels differ by more than 1";
      }
    }
  }
}

TEST_F(XbrzReference, OtherPicturesReportTheirDifference) {
  // Partial alpha, transparency beside several colours, and a game scene: here the coarser distance
  // table, the truncating blends and the steep ratio change some shapes. Report how many pixels
  // differ; a large share would mean a broken rule rather than these known differences. Nearly all
  // of the scene's share is its dithered ground, two alike colours (distance about 15) in a
  // checkerboard whose corner sums almost tie, so the coarser table tips them the other way.
  struct Case {
    const char* name;
    RgbaPicture picture;
  };
  const Case cases[] = {
      {"transparency with two colours",
       testkit::random_picture(41, 37, {rgba_word(0, 0, 0, 0), rgba_word(255, 255, 255), rgba_word(0, 0, 0)}, 5, true)},
      {"partial alpha", testkit::random_picture(41, 37,
                                                {rgba_word(0, 0, 255, 128), rgba_word(255, 255, 255), rgba_word(0, 0, 0, 0),
                                                 rgba_word(32, 32, 32)},
                                                6, true)},
      {"game scene", testkit::synthetic_scene(160, 100)},
  };
  for (const Case& c : cases) {
    for (int f = 2; f <= 6; ++f) {
      const auto theirs = reference_scale(tool_, c.picture, f, dir_);
      ASSERT_TRUE(theirs.has_value());
      const Comparison cmp = compare(xbrz_scale_with(c.picture.rgba, c.picture.width, c.picture.height, f), *theirs);
      const double share = static_cast<double>(cmp.differing) / static_cast<double>(cmp.pixels);
      std::printf("xbrzscale comparison: %s x%d: %ld of %ld pixels (%.3f%%) differ by more than 1\n", c.name, f,
                  cmp.differing, cmp.pixels, 100.0 * share);
      RecordProperty(std::string(c.name) + " x" + std::to_string(f), std::to_string(100.0 * share) + "%");
      EXPECT_LT(share, c.picture.width > 100 ? 0.2 : 0.01) << c.name << " x" << f;
    }
  }
}

}  // namespace
}  // namespace vardoke::enhance
