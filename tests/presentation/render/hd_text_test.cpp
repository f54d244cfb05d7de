#include "presentation/render/hd_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "presentation/render/font_check.h"
#include "support/golden_switch.h"
#include "support/png_io.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

const std::string kSource = VARDOKE_TEST_SOURCE_DIR;
const std::string kNoto = "NotoSans-Regular.ttf";
const std::string kFreckle = "FreckleFace-Regular.ttf";

// A base folder whose "../assets/fonts" is the source tree's, as for a program in build/bin.
const std::string kBase = kSource + "/src";

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width;
  int height;
  Canvas canvas() { return {&rgba, width, height}; }
};

Picture filled(int w, int h, std::uint8_t level) {
  Picture p{std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), level), w, h};
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

TEST(HdText, LoadsBothFacesAndSizesCapitalsToTheSpriteFont) {
  for (const std::string& name : {kNoto, kFreckle}) {
    HdText text;
    ASSERT_TRUE(load_hd_font(text, kBase, 3, name)) << name;
    EXPECT_EQ(text.pixel_size, 24) << name;
    const float scale = text.scale;
    text.set_pixel_size(12);
    EXPECT_FLOAT_EQ(text.scale, scale / 2) << name;
    // A capital is as tall as asked.
    const GlyphBitmap& h = text.glyph('H');
    EXPECT_NEAR(-h.y_offset, 12, 1) << name;
  }
}

TEST(HdText, FontSwitchWinsOverTheNamedFace) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 1, kNoto, kSource + "/assets/fonts/" + kFreckle));
  EXPECT_EQ(text.font_data.size(), std::filesystem::file_size(kSource + "/assets/fonts/" + kFreckle));
}

TEST(HdText, MissingOrUnusableFontsLeaveTheServiceWithout) {
  HdText text;
  EXPECT_FALSE(load_hd_font(text, "/nonexistent", 2, "none.ttf"));
  EXPECT_FALSE(load_hd_font(text, "/nonexistent", 2, "none.ttf", kSource + "/assets/fonts"));  // a folder
  EXPECT_FALSE(load_hd_font(text, "/nonexistent", 2, "none.ttf", kSource + "/assets/fonts/NotoSans-OFL.txt"));
  EXPECT_FALSE(text.loaded());
  EXPECT_EQ(text.text_width("abc"), 0);
  text.set_pixel_size(12);
  EXPECT_EQ(text.pixel_size, 0);
  Picture p = filled(20, 20, 9);
  text.draw_text(p.canvas(), 0, 10, "abc", {255, 255, 255});
  text.draw_text_fx(p.canvas(), 0, 10, "abc", TextFx{});
  EXPECT_EQ(p.rgba, filled(20, 20, 9).rgba);
}

TEST(HdText, WidthsIncludeKerning) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 4, kNoto));
  EXPECT_EQ(text.text_width(""), 0);
  const int a = text.text_width("A");
  const int v = text.text_width("V");
  EXPECT_GT(a, 0);
  // "AV" is a kerned pair in the face: the two letters move closer than their advances.
  EXPECT_LT(text.text_width("AV"), a + v - 1);
  EXPECT_NEAR(text.text_width("HH"), 2 * text.text_width("H"), 1) << "no kerning between these";
}

TEST(HdText, CacheIsEmptiedBeforeThe4097thGlyph) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 1, kNoto));
  // One entry per glyph and size: code points the face lacks share its missing-glyph box.
  text.set_pixel_size(1);
  text.glyph(1);
  text.glyph(2);
  EXPECT_EQ(text.glyph_cache.size(), 1u);
  int size = 1;
  while (text.glyph_cache.size() < 4096u && size < 1000) {
    text.set_pixel_size(size++);
    for (int c = 0; c < 256 && text.glyph_cache.size() < 4096u; ++c) text.glyph(static_cast<std::uint8_t>(c));
  }
  EXPECT_EQ(text.glyph_cache.size(), 4096u);
  text.set_pixel_size(size);
  const GlyphBitmap& b = text.glyph('B');
  EXPECT_EQ(text.glyph_cache.size(), 1u);
  EXPECT_GT(b.width, 0);
}

TEST(HdText, BaselineZeroKeepsOnlyWhatReachesBelowIt) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 3, kNoto));
  Picture low = filled(80, 60, 0);
  Picture high = filled(80, 60, 0);
  text.draw_text(low.canvas(), 2, 0, "gjpq", {255, 255, 255});
  text.draw_text(high.canvas(), 2, 30, "gjpq", {255, 255, 255});
  int lit = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const std::uint8_t l = low.rgba[static_cast<std::size_t>((y * 80 + x) * 4)];
      const std::uint8_t want = y + 30 < 60 ? high.rgba[static_cast<std::size_t>(((y + 30) * 80 + x) * 4)] : 0;
      EXPECT_EQ(l, want) << x << "," << y;
      lit += l > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 0) << "the descenders show";
}

TEST(HdText, FadeStyleGoesFromBlackToWhite) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 4, kNoto));
  for (const float brightness : {0.0f, 1.09f}) {
    Picture p = filled(120, 50, 128);
    TextFx fx;
    fx.style = 3;
    fx.brightness = brightness;
    text.draw_text_fx(p.canvas(), 4, 40, "HI", fx);
    int full = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      const std::uint8_t r = p.rgba[i];
      if (brightness == 0.0f) {
        EXPECT_LE(r, 128);
      } else {
        EXPECT_GE(r, 128);
      }
      full += (r == 0 || r == 255) ? 1 : 0;
    }
    EXPECT_GT(full, 50) << brightness;
  }
}

// A face whose outline points leave the boxes their glyph headers declare (eleven bytes changed, found
// by fuzzing) must still draw: the rasteriser would otherwise stop the program on an edge outside the
// bitmap it was given.
TEST(HdText, OutlinesOutsideTheirDeclaredBoxStillDraw) {
  const std::string text = testkit::read_text_file(kSource + "/assets/fonts/" + kFreckle);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::pair<std::size_t, std::uint8_t> changes[] = {
      {39319, 0xbe}, {39320, 0x0c}, {43650, 0x18}, {43651, 0x3a}, {55915, 0x05}, {55916, 0x0e},
      {55917, 0x1c}, {55918, 0x06}, {55919, 0x14}, {56146, 0x24}, {61224, 0x2a}};
  for (const auto& [at, value] : changes) bytes.at(at) = value;
  HdText damaged;
  ASSERT_TRUE(load_hd_font_bytes(damaged, bytes, 1)) << "the patched font is a valid font and must load";
  // Every character on a picture of its own, so that one wide advance cannot push the rest away.
  int drawn = 0;
  for (int c = 0; c < 256; ++c) {
    Picture p = filled(64, 32, 0);
    damaged.draw_text(p.canvas(), 8, 20, std::string(1, static_cast<char>(c)), {255, 255, 255});
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      if (p.rgba[i] != 0) {
        ++drawn;
        break;
      }
    }
  }
  EXPECT_GT(drawn, 0) << "the patched font drew no character";
}

// Two faces fuzzing found, kept among the font target's seeds: their coordinates add up past 16 bits,
// so the rasteriser's outlines wrap across the whole coordinate space and it stopped the program on
// its own assertion at the first large glyph. The check refuses them with one line and the shipped
// face is drawn instead, every code point at the text sizes of render scales 1 to 6.
TEST(HdText, FacesTheRasteriserCannotTakeAreRefusedForTheShippedFace) {
  const std::string found = kSource + "/tests/fuzz/seeds/fuzz_load_hd_font/";
  for (const std::string name : {"wrapped_outline_1", "wrapped_outline_2"}) {
    const std::string path = found + name;
    const std::string bytes = testkit::read_text_file(path);
    const std::vector<std::uint8_t> face(bytes.begin(), bytes.end());
    ASSERT_FALSE(face.empty()) << path;
    EXPECT_STREQ(truetype_font_problem(face), "a glyph's coordinates add up past the 16-bit range") << name;
    HdText refused;
    EXPECT_FALSE(load_hd_font_bytes(refused, face, 2)) << name;
    for (int scale = 1; scale <= 6; ++scale) {
      HdText text;
      testing::internal::CaptureStderr();
      ASSERT_TRUE(load_hd_font(text, kBase, scale, kNoto, path)) << name;
      const std::string said = testing::internal::GetCapturedStderr();
      // Said once in a run, however often the fonts are loaded.
      EXPECT_EQ(said, scale == 1 ? "hd-text: font not used: " + path + ": " + truetype_font_problem(face) + "\n" : "")
          << name;
      EXPECT_EQ(text.font_data.size(), std::filesystem::file_size(kSource + "/assets/fonts/" + kNoto)) << name;
      Picture p = filled(16 * 8 * scale, 16 * 12 * scale, 0);
      std::string all;
      for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
      for (int row = 0; row < 16; ++row) {
        text.draw_text(p.canvas(), 0, (row + 1) * 12 * scale, all.substr(static_cast<std::size_t>(row) * 16, 16),
                       {255, 255, 255});
      }
      std::size_t lit = 0;
      for (std::size_t i = 0; i < p.rgba.size(); i += 4) lit += p.rgba[i] != 0 ? 1 : 0;
      EXPECT_GT(lit, 0u) << name << " at scale " << scale;
    }
  }
}

// One line per style (plain, then the five banner styles) for a face, compared with its golden PNG.
void check_golden(const std::string& face, const std::string& golden_name) {
  HdText text;
  ASSERT_TRUE(load_hd_font(text, kBase, 3, face));
  Picture p = filled(420, 6 * 40, 24);
  text.draw_text(p.canvas(), 6, 30, "Vardoke AV 0123 \xC9t\xE9", {240, 240, 200});
  for (int style = 0; style < 5; ++style) {
    TextFx fx{style, 0.25f, 0.3f, 0.4f, 0.8f, 1.0f};
    text.draw_text_fx(p.canvas(), 6, 30 + 40 * (style + 1), "Vardoke AV 0123 \xC9t\xE9", fx);
  }
  const std::filesystem::path golden =
      std::filesystem::path(kSource) / "tests" / "presentation" / "render" / "golden" / (golden_name + ".png");
  const testkit::RgbaPicture actual{p.rgba, p.width, p.height};
  if (testkit::updating_goldens()) {
    ASSERT_TRUE(testkit::write_png(golden, actual));
    return;
  }
  const auto expected = testkit::read_png(golden);
  ASSERT_TRUE(expected) << golden;
  if (expected->rgba != p.rgba) {
    const auto beside = golden.parent_path() / (golden_name + "-actual.png");
    ASSERT_TRUE(testkit::write_png(beside, actual));
    FAIL() << "text differs from " << golden << "; the actual picture is " << beside;
  }
}

TEST(HdText, GoldenLinesNoto) { check_golden(kNoto, "hd_text_noto"); }
TEST(HdText, GoldenLinesFreckle) { check_golden(kFreckle, "hd_text_freckle"); }

}  // namespace
}  // namespace vardoke::presentation
