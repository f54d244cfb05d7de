#include "formats/sprite.h"

#include <cstddef>

namespace vardoke::formats {
namespace {

constexpr unsigned kColourPlanes = 4;
constexpr unsigned kMaskPlane = 4;
constexpr std::uint16_t kFontPixel = kOpaquePixel | 15;

}  // namespace

std::uint16_t Sprite::pixel_at(std::uint32_t x, std::uint32_t y) const {
  const std::size_t rowbytes = (width + 7u) / 8u;
  const std::size_t planesize = rowbytes * height;
  const std::size_t o = rowbytes * y + x / 8;
  const unsigned bit = 7u - (x % 8u);
  const auto bit_at = [&](std::size_t pos) -> unsigned { return pos < data.size() ? (data[pos] >> bit) & 1u : 0u; };
  if (kind == kSpriteFont) return bit_at(o) ? kFontPixel : 0;
  if (!bit_at(kMaskPlane * planesize + o)) return 0;
  unsigned index = 0;
  for (unsigned k = 0; k < kColourPlanes; ++k) index |= bit_at(k * planesize + o) << k;
  return static_cast<std::uint16_t>(kOpaquePixel | index);
}

std::vector<std::uint16_t> Sprite::to_indexed() const {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = pixel_at(x, y);
  }
  return pixels;
}

}  // namespace vardoke::formats
