#include "formats/sprite.h"

#include <cstddef>

namespace vardoke::formats {
namespace {

constexpr unsigned kColourPlanes = 4;
constexpr unsigned kMaskPlane = 4;
constexpr std::uint16_t kFontPixel = kOpaquePixel | 15;

}  // namespace

std::vector<std::uint16_t> Sprite::to_indexed() const {
  const std::size_t rowbytes = (width + 7u) / 8u;
  const std::size_t planesize = rowbytes * height;
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height, 0);
  const auto bit_at = [&](std::size_t pos, unsigned bit) -> unsigned {
    return pos < data.size() ? (data[pos] >> bit) & 1u : 0u;
  };

  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t o = rowbytes * y + x / 8;
      const unsigned bit = 7u - static_cast<unsigned>(x % 8);
      std::uint16_t& pixel = pixels[y * width + x];
      if (kind == kSpriteFont) {
        if (bit_at(o, bit)) pixel = kFontPixel;
        continue;
      }
      if (!bit_at(kMaskPlane * planesize + o, bit)) continue;
      unsigned index = 0;
      for (unsigned k = 0; k < kColourPlanes; ++k) index |= bit_at(k * planesize + o, bit) << k;
      pixel = static_cast<std::uint16_t>(kOpaquePixel | index);
    }
  }
  return pixels;
}

}  // namespace vardoke::formats
