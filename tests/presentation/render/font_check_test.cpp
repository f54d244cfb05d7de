#include "presentation/render/font_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes face() {
  const std::string text =
      testkit::read_text_file(std::string(VARDOKE_TEST_SOURCE_DIR) + "/assets/fonts/FreckleFace-Regular.ttf");
  return Bytes(text.begin(), text.end());
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

// The directory entry (at its offset field) and the table offset of a tag.
std::pair<std::size_t, std::size_t> table(const Bytes& b, const char* tag) {
  const std::size_t count = static_cast<std::size_t>(b[4] << 8 | b[5]);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(entry))) {
      return {entry + 8, be32(b, entry + 8)};
    }
  }
  return {0, 0};
}

// The glyf offset of glyph g (long or short loca as head says).
std::size_t glyph_at(const Bytes& b, std::uint32_t g) {
  const bool long_loca = b[table(b, "head").second + 51] == 1;
  const std::size_t loca = table(b, "loca").second;
  const std::size_t rel = long_loca ? be32(b, loca + 4 * g) : 2u * static_cast<std::size_t>(b[loca + 2 * g] << 8 | b[loca + 2 * g + 1]);
  return table(b, "glyf").second + rel;
}

TEST(FontCheck, RefusesDamagedFonts) {
  ASSERT_TRUE(truetype_font_usable(face()));
  const std::pair<const char*, std::function<void(Bytes&)>> damages[] = {
      {"cut short", [](Bytes& b) { b.resize(40000); }},
      {"CFF outlines", [](Bytes& b) { b[0] = 'O', b[1] = 'T', b[2] = 'T', b[3] = 'O'; }},
      {"table past the end", [](Bytes& b) { put16(b, table(b, "glyf").first, 0x7FFF); }},
      {"loca format 7", [](Bytes& b) { put16(b, table(b, "head").second + 50, 7); }},
      {"no long metrics", [](Bytes& b) { put16(b, table(b, "hhea").second + 34, 0); }},
      {"more glyphs than loca", [](Bytes& b) { put16(b, table(b, "maxp").second + 4, 0xFFFF); }},
      {"no usable cmap", [](Bytes& b) { put16(b, table(b, "cmap").second + 2, 0); }},
      {"composites that contain themselves",
       [](Bytes& b) {
         // Every drawn glyph becomes a composite of itself, so the letters reach a cycle.
         const std::uint32_t glyphs = static_cast<std::uint32_t>(b[table(b, "maxp").second + 4] << 8 |
                                                                 b[table(b, "maxp").second + 5]);
         for (std::uint32_t g = 0; g < glyphs; ++g) {
           const std::size_t at = glyph_at(b, g);
           if (glyph_at(b, g + 1) - at < 16) continue;
           put16(b, at, 0xFFFF);                               // numberOfContours -1
           put16(b, at + 10, 0x0002);                          // x/y offsets, byte arguments, last
           put16(b, at + 12, static_cast<std::uint16_t>(g));   // the component: itself
         }
       }},
  };
  for (const auto& [name, damage] : damages) {
    Bytes b = face();
    damage(b);
    EXPECT_FALSE(truetype_font_usable(b)) << name;
  }
}

// The first glyph with an outline of its own (a positive contour count).
std::uint32_t first_simple_glyph(const Bytes& b) {
  for (std::uint32_t g = 0;; ++g) {
    const std::size_t at = glyph_at(b, g);
    if (glyph_at(b, g + 1) > at && b[at] < 0x80 && (b[at] | b[at + 1]) != 0) return g;
  }
}

// Every glyph with room for it becomes a composite of the first simple glyph, placed by `parts`
// (each: flags, then the argument and matrix words after the glyph index).
void make_composites(Bytes& b, const std::vector<std::vector<std::uint16_t>>& parts) {
  const std::uint32_t glyphs = static_cast<std::uint32_t>(b[table(b, "maxp").second + 4] << 8 |
                                                          b[table(b, "maxp").second + 5]);
  const std::uint32_t simple = first_simple_glyph(b);
  std::size_t size = 10;
  for (const auto& part : parts) size += 2 * (part.size() + 1);
  for (std::uint32_t g = 0; g < glyphs; ++g) {
    const std::size_t at = glyph_at(b, g);
    if (g == simple || glyph_at(b, g + 1) - at < size) continue;
    put16(b, at, 0xFFFF);
    std::size_t w = at + 10;
    for (const auto& part : parts) {
      put16(b, w, part[0]);
      put16(b, w + 2, static_cast<std::uint16_t>(simple));
      w += 4;
      for (std::size_t i = 1; i < part.size(); ++i, w += 2) put16(b, w, part[i]);
    }
  }
}

// Outlines the rasteriser cannot take (it asserts on them at large bitmaps) are refused, each with its
// reason; the wrapped coordinates fuzzing found are in the text's tests.
TEST(FontCheck, RefusesOutlinesTheRasteriserCannotTake) {
  EXPECT_EQ(truetype_font_problem(face()), nullptr);
  constexpr std::uint16_t kWordsXyMore = 0x0023;  // word arguments, x/y offsets, more parts follow
  constexpr std::uint16_t kWordsXy = 0x0003;
  constexpr std::uint16_t kWordsXyMatrix = 0x0083;
  const std::pair<const char*, std::vector<std::vector<std::uint16_t>>> cases[] = {
      // The glyph twice, 20000 units apart: far wider than four capitals.
      {"a glyph is more than four capital heights across", {{kWordsXyMore, 0, 0}, {kWordsXy, 20000, 0}}},
      // Doubled (the library multiplies by the column lengths once more) and moved 20000 units.
      {"a composite glyph's parts leave the 16-bit coordinate range",
       {{kWordsXyMatrix, 20000, 0, 0x7FFF, 0, 0, 0x7FFF}}},
  };
  for (const auto& [reason, parts] : cases) {
    Bytes b = face();
    make_composites(b, parts);
    const char* problem = truetype_font_problem(b);
    ASSERT_NE(problem, nullptr) << reason;
    EXPECT_STREQ(problem, reason);
    EXPECT_FALSE(truetype_font_usable(b)) << reason;
  }
}

}  // namespace
}  // namespace vardoke::presentation
