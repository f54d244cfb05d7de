// Compares our xBRZ with the packaged xbrzscale tool, a build of the public xBRZ with its default
// settings. That build reads pixels beyond the border as transparent black, while ours repeats the
// edge pixels, so the tool gets the picture grown by repeated edge pixels and its output is cropped.
// Its colour distance is a coarser table and its blends truncate where ours round; its steep ratio
// is 2.2 where ours is 2.4. On pictures whose colours are equal or far apart (and whose distances
// never fall in the band between the two steep ratios) the shapes are the same, so the outputs differ
// only by the rounding of the blends: at most 1 per channel, or 2 where two corners blend into the
// same cell (often in noise pictures, seldom in areas), since each blend can add its own rounding step. It runs in the optimised
// tree only: the sanitizers would add nothing to a comparison of outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// One picture for the tool, so that each factor costs one run (the tool builds a large table per
// run): every case is a tile grown by repeated edge pixels, so the tool's output inside the tile's
// border is what it gives for the case alone (xBRZ reads two pixels around each pixel).
struct Tile {
  std::string name;
  RgbaPicture picture;
  bool strict = false;  // equal or far colours: match within the rounding
  bool blobby = true;   // areas rather than noise
  int x = 0;  // position of the grown tile in the sheet
  int y = 0;
};

struct Sheet {
  std::vector<Tile> tiles;
  RgbaPicture picture;
};

Sheet make_sheet() {
  Sheet sheet;
  // Opaque palettes whose non-zero distances lie within a factor of 2.2 of each other, so no
  // shallow/steep test can land between the two steep ratios; and transparency with one colour,
  // where every distance is exactly 0 or 255 in both builds.
  const std::pair<const char*, std::vector<std::uint32_t>> strict[] = {
      {"black and white", {rgba_word(0, 0, 0), rgba_word(255, 255, 255)}},
      {"four far colours", {rgba_word(0, 0, 0), rgba_word(255, 255, 255), rgba_word(255, 0, 0), rgba_word(0, 255, 0)}},
      {"sprite on transparency", {rgba_word(0, 0, 0, 0), rgba_word(250, 200, 40)}},
  };
  constexpr int kTileStep = 41 + 2 * kBorder;
  std::uint32_t seed = 11;
  int x = 0;
  for (const auto& [name, palette] : strict) {
    for (bool blobby : {true, false}) {
      sheet.tiles.push_back({std::string(name) + (blobby ? " areas" : " noise"),
                             testkit::random_picture(41, 37, palette, seed++, blobby), true, blobby, x, 0});
      x += kTileStep;
    }
  }
  // Partial alpha, transparency beside several colours, and a game scene: here the coarser distance
  // table, the truncating blends and the steep ratio change some shapes. Report how many pixels
  // differ; a large share would mean a broken rule rather than these known differences. Nearly all
  // of the scene's share is its dithered ground, two alike colours (distance about 15) in a
  // checkerboard whose corner sums almost tie, so the coarser table tips them the other way.
  const int row2 = 37 + 2 * kBorder;
  sheet.tiles.push_back(
      {"transparency with two colours",
       testkit::random_picture(41, 37, {rgba_word(0, 0, 0, 0), rgba_word(255, 255, 255), rgba_word(0, 0, 0)}, 5, true),
       false, true, 0, row2});
  sheet.tiles.push_back({"partial alpha",
                         testkit::random_picture(41, 37,
                                                 {rgba_word(0, 0, 255, 128), rgba_word(255, 255, 255),
                                                  rgba_word(0, 0, 0, 0), rgba_word(32, 32, 32)},
                                                 6, true),
                         false, true, kTileStep, row2});
  sheet.tiles.push_back({"game scene", testkit::synthetic_scene(160, 100), false, true, 2 * kTileStep, row2});

  sheet.picture.width = x;
  sheet.picture.height = row2 + 100 + 2 * kBorder;
  sheet.picture.rgba.assign(static_cast<std::size_t>(sheet.picture.width) * sheet.picture.height * 4, 0);
  for (const Tile& t : sheet.tiles) {
    const RgbaPicture grown = testkit::with_repeated_border(t.picture, kBorder);
    for (int row = 0; row < grown.height; ++row) {
      std::copy_n(grown.rgba.begin() + static_cast<std::ptrdiff_t>(row) * grown.width * 4, grown.width * 4,
                  sheet.picture.rgba.begin() + (static_cast<std::ptrdiff_t>(t.y + row) * sheet.picture.width + t.x) * 4);
    }
  }
  return sheet;
}

// The tool's output for the sheet at `factor`; nothing when it failed.
std::optional<RgbaPicture> reference_scale(const std::filesystem::path& tool, const RgbaPicture& sheet, int factor,
                                           const testkit::TempDir& dir) {
  const auto in = dir.path() / "in.png";
  const auto out = dir.path() / "out.png";
  std::filesystem::remove(out);
  if (!testkit::write_png(in, sheet)) return std::nullopt;
  const std::string command = "SDL_VIDEODRIVER=dummy '" + tool.string() + "' " + std::to_string(factor) + " '" +
                              in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  auto scaled = testkit::read_png(out);
  if (!scaled || scaled->width != sheet.width * factor || scaled->height != sheet.height * factor) return std::nullopt;
  return RgbaPicture{std::move(scaled->rgba), scaled->width, scaled->height};
}

TEST(XbrzReference, MatchesTheToolWithinItsKnownDifferences) {
  const std::filesystem::path tool = find_tool("xbrzscale");
  VARDOKE_REQUIRE_TOOL(!tool.empty(), "xbrzscale is not installed (Debian package xbrzscale); comparison skipped");
  const testkit::TempDir dir;
  const Sheet sheet = make_sheet();
  for (int f = 2; f <= 6; ++f) {
    const auto theirs = reference_scale(tool, sheet.picture, f, dir);
    ASSERT_TRUE(theirs.has_value()) << "xbrzscale failed at x" << f;
    for (const Tile& t : sheet.tiles) {
      const RgbaPicture& p = t.picture;
      const auto cut = testkit::crop(theirs->rgba, theirs->width, (t.x + kBorder) * f, (t.y + kBorder) * f,
                                     p.width * f, p.height * f);
      const Comparison cmp = compare(xbrz_scale_with(p.rgba, p.width, p.height, f), cut);
      if (t.strict) {
        // Two rounding steps meet in one cell wherever two corners blend into it: common in noise,
        // rare in areas.
        EXPECT_LE(cmp.max_channel_difference, 2) << t.name << " x" << f;
        if (t.blobby) {
          EXPECT_LE(cmp.differing * 1000, cmp.pixels) << t.name << " x" << f;
        }
        continue;
      }
      const double share = static_cast<double>(cmp.differing) / static_cast<double>(cmp.pixels);
      std::printf("xbrzscale comparison: %s x%d: %ld of %ld pixels (%.3f%%) differ by more than 1\n", t.name.c_str(), f,
                  cmp.differing, cmp.pixels, 100.0 * share);
      RecordProperty(t.name + " x" + std::to_string(f), std::to_string(100.0 * share) + "%");
      EXPECT_LT(share, p.width > 100 ? 0.2 : 0.01) << t.name << " x" << f;
    }
  }
}

}  // namespace
}  // namespace vardoke::enhance
