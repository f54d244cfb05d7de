#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/mat.h"

// The first byte chooses between an ordinary sheet and the font sheet; the rest is the sheet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char* name = (data[0] & 1) ? "CHARSET1.MAT" : "TILES.MAT";
  std::vector<vardoke::formats::Sprite> sprites;
  try {
    sprites = vardoke::formats::parse_mat(std::span<const std::uint8_t>(data + 1, size - 1), name);
  } catch (const vardoke::formats::MatError&) {
    return 0;  // a sheet over its decoded-bytes budget
  }
  // Decode within a pixel budget: a 64 x 64 sprite takes every path of the decoder, and larger or
  // more sprites only repeat them at a cost that slowed the search to a few hundred inputs a second.
  std::size_t budget = 1u << 12;
  for (const auto& sprite : sprites) {
    const std::size_t area = static_cast<std::size_t>(sprite.width) * sprite.height;
    if (area > budget) break;
    budget -= area;
    const auto pixels = sprite.to_indexed();
    if (pixels.size() != static_cast<std::size_t>(sprite.width) * sprite.height) __builtin_trap();
  }
  return 0;
}
