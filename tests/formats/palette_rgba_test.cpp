/*
 * Converts palette indices to RGBA bytes, four per pixel with alpha 255, and returns how many
 * pixels were written. An index past the palette's end becomes opaque black. The count is the
 * smallest of the number of indices, the whole pixels that fit in the output and
 * kMaxIndexedPixels; bytes after them keep their old values.
 */
#include "formats/palette_rgba.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardoke::formats {
namespace {

TEST(IndexedToRgba, PaletteEntriesOpaqueAndMissingEntriesBlack) {
  const std::vector<Rgb> palette(10, Rgb{1, 2, 3});
  const std::vector<std::uint8_t> indices = {0, 9, 10, 255};
  std::vector<std::uint8_t> out(16, 0xAA);
  ASSERT_EQ(indexed_to_rgba(indices, palette, out), 4u);
  const std::vector<std::uint8_t> expected = {1, 2, 3, 255, 1, 2, 3, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  EXPECT_EQ(out, expected);
}

TEST(IndexedToRgba, WritesNoMoreThanTheRoomOrOnePicture) {
  const std::vector<Rgb> palette(1, Rgb{9, 9, 9});
  std::vector<std::uint8_t> big(70000, 0);
  std::vector<std::uint8_t> room(4 * 3 + 2, 0x55);
  EXPECT_EQ(indexed_to_rgba(big, palette, room), 3u);
  EXPECT_EQ(room[12], 0x55);  // the partial pixel at the end stays untouched
  std::vector<std::uint8_t> whole(4 * 70000, 0);
  EXPECT_EQ(indexed_to_rgba(big, palette, whole), kMaxIndexedPixels);
  EXPECT_EQ(whole[4 * kMaxIndexedPixels + 3], 0);
}

}  // namespace
}  // namespace vardoke::formats
