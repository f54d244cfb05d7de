/*
 * Converts palette indices to opaque RGBA bytes, limiting the count to the input, the 64000-pixel
 * cap and the room in the output.
 */
#include "formats/palette_rgba.h"

#include <algorithm>

namespace vardoke::formats {

std::size_t indexed_to_rgba(std::span<const std::uint8_t> indices, std::span<const Rgb> palette,
                            std::span<std::uint8_t> out) {
  const std::size_t count = std::min({indices.size(), kMaxIndexedPixels, out.size() / 4});
  std::uint8_t* dst = out.data();
  for (std::size_t i = 0; i < count; ++i, dst += 4) {
    const std::uint8_t index = indices[i];
    // An index at or past the palette size gets zero components: opaque black.
    const Rgb colour = index < palette.size() ? palette[index] : Rgb{};
    dst[0] = colour.r;
    dst[1] = colour.g;
    dst[2] = colour.b;
    dst[3] = 255;
  }
  return count;
}

}  // namespace vardoke::formats
