/*
 * Tests image saving. is_png_path picks PNG by a case-insensitive ".png" ending; otherwise BMP is
 * written. save_rgba_image writes RGBA bytes as an RGB PNG or a BMP, and the surface and renderer
 * savers refuse null input. The renderer shot reads the whole output rather than the logical area.
 * Round trips read PNGs with the test support reader and BMPs back through SDL.
 */
#include "presentation/display/image_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/png_io.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Each byte is i * 37 + i / 4 cut to 8 bits, so neighbouring channels differ; for example byte 1
// is 37 and byte 4 is 149. The alpha bytes vary too, so a PNG that dropped alpha is visible.
std::vector<std::uint8_t> pattern(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
  return rgba;
}

// The pixels of a BMP file as RGBA, read back through SDL.
std::vector<std::uint8_t> read_bmp(const std::string& path, int& w, int& h) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return {};
  // ABGR8888 lays bytes out as R, G, B, A on little-endian hosts, matching the source buffers byte
  // for byte.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  w = rgba->w;
  h = rgba->h;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    // Copies row by row because the surface pitch may be wider than w * 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy_n(row, w * 4, out.begin() + y * w * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

TEST(ImageFiles, FormatFollowsTheLastFourCharacters) {
  // Only the last four characters count, in any case, so ".png" alone passes while "png",
  // "shot.pn" and "" fail.
  const std::pair<const char*, bool> cases[] = {{"shot.png", true}, {"SHOT.PNG", true}, {"a/b.Png", true},
                                                {".png", true},     {"shot.bmp", false}, {"shot", false},
                                                {"shot.pn", false}, {"png", false},      {"", false}};
  for (const auto& [path, png] : cases) EXPECT_EQ(is_png_path(path), png) << path;
}

TEST(ImageFiles, PngCarriesNoAlphaAndKeepsColours) {
  testkit::TempDir dir;
  const auto rgba = pattern(5, 3);
  const std::string path = (dir.path() / "shot.PNG").string();
  ASSERT_TRUE(save_rgba_image(rgba.data(), 5, 3, path));
  const std::string bytes = testkit::read_text_file(path);
  ASSERT_GT(bytes.size(), 26u);
  // Bytes 1 to 3 of the PNG signature spell "PNG".
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // In the PNG header chunk the colour type sits at byte 25 (8 signature, 4 length, 4 type, 4
  // width, 4 height, 1 bit depth); 2 means truecolour without alpha.
  EXPECT_EQ(bytes[25], 2) << "colour type RGB";
  const auto back = testkit::read_png(path);
  ASSERT_TRUE(back);
  // Alpha comes back as 255 whatever was saved; the colour bytes must match exactly.
  for (std::size_t i = 0; i < rgba.size(); ++i) EXPECT_EQ(back->rgba[i], i % 4 == 3 ? 255 : rgba[i]) << i;
}

TEST(ImageFiles, OtherNamesGiveBmp) {
  testkit::TempDir dir;
  const auto rgba = pattern(4, 2);
  for (const char* name : {"shot.bmp", "shot", "shot.pn"}) {
    const std::string path = (dir.path() / name).string();
    ASSERT_TRUE(save_rgba_image(rgba.data(), 4, 2, path)) << name;
    // Every BMP file starts with "BM".
    EXPECT_EQ(testkit::read_text_file(path).substr(0, 2), "BM") << name;
    int w = 0;
    int h = 0;
    const auto back = read_bmp(path, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 2);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      // Only the colour channels are compared; alpha is not checked for BMP.
      if (i % 4 != 3) {
        EXPECT_EQ(back[i], rgba[i]) << name << " byte " << i;
      }
    }
  }
}

TEST(ImageFiles, FailuresReturnFalse) {
  testkit::TempDir dir;
  const auto rgba = pattern(4, 2);
  // A parent directory that does not exist makes both formats fail.
  EXPECT_FALSE(save_rgba_image(rgba.data(), 4, 2, (dir.path() / "missing" / "a.png").string()));
  EXPECT_FALSE(save_rgba_image(rgba.data(), 4, 2, (dir.path() / "missing" / "a.bmp").string()));
  // Zero width and null pixels are refused before any file is written.
  EXPECT_FALSE(save_rgba_image(rgba.data(), 0, 2, (dir.path() / "a.bmp").string()));
  EXPECT_FALSE(save_rgba_image(nullptr, 4, 2, (dir.path() / "a.bmp").string()));
  EXPECT_FALSE(save_surface_image(nullptr, (dir.path() / "a.bmp").string()));
  EXPECT_FALSE(save_renderer_image(nullptr, (dir.path() / "a.bmp").string()));
  // A full device: the short write is seen.
  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", dir.path() / "full.png");
    std::filesystem::create_symlink("/dev/full", dir.path() / "full.bmp");
    EXPECT_FALSE(save_rgba_image(rgba.data(), 4, 2, (dir.path() / "full.png").string()));
    EXPECT_FALSE(save_rgba_image(rgba.data(), 4, 2, (dir.path() / "full.bmp").string()));
  }
}

TEST(ImageFiles, RendererShotCoversTheOutputAndKeepsTheLogicalSize) {
  testkit::TempDir dir;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  // A 32x20 logical size on the 64x40 target makes each logical pixel cover 2x2 output pixels.
  SDL_RenderSetLogicalSize(renderer, 32, 20);
  SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 200, 100, 50, 255);
  const SDL_Rect logical_pixel{1, 2, 1, 1};
  // Logical (1, 2) covers output x 2 to 3 and y 4 to 5: (2, 4) and (3, 5) turn red 200, while (4,
  // 4) stays background 10.
  SDL_RenderFillRect(renderer, &logical_pixel);
  const std::string path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(save_renderer_image(renderer, path));
  int w = 0;
  int h = 0;
  // The shot must leave the renderer's logical size as it was.
  SDL_RenderGetLogicalSize(renderer, &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 20);
  const auto back = testkit::read_png(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 64);
  ASSERT_EQ(back->height, 40);
  const auto at = [&](int x, int y) { return back->rgba[static_cast<std::size_t>((y * 64 + x) * 4)]; };
  EXPECT_EQ(at(0, 0), 10);
  EXPECT_EQ(at(2, 4), 200);
  EXPECT_EQ(at(3, 5), 200);
  EXPECT_EQ(at(4, 4), 10);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace vardoke::presentation
