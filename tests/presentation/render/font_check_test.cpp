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

}  // namespace
}  // namespace vardoke::presentation
