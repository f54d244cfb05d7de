/*
 * Decodes pixels of planar sprites. SpriteRowReader caches one row's plane bytes for one
 * eight-pixel column and builds each pixel from them, and both Sprite accessors go through it.
 */
#include "formats/sprite.h"

#include <cstddef>

namespace vardoke::formats {
namespace {

constexpr unsigned kColourPlanes = 4;
constexpr unsigned kMaskPlane = 4;
constexpr std::uint16_t kFontPixel = kOpaquePixel | 15;

}  // namespace

// planesize_ is the size of one whole plane; row_start_ is the offset of row y within each plane.
SpriteRowReader::SpriteRowReader(const Sprite& sprite, std::uint32_t y)
    : sprite_(sprite),
      planesize_(((sprite.width + 7u) / 8u) * static_cast<std::size_t>(sprite.height)),
      row_start_(((sprite.width + 7u) / 8u) * static_cast<std::size_t>(y)) {}

std::uint16_t SpriteRowReader::at(std::uint32_t x) {
  const std::size_t column = x / 8;
  // A new column reloads one byte from each plane at the same offset (only plane 0 for the font);
  // bytes past the data read as 0.
  if (column != cached_column_) {
    cached_column_ = column;
    const unsigned planes = sprite_.kind == kSpriteFont ? 1u : kPlanes;
    for (unsigned k = 0; k < planes; ++k) {
      const std::size_t pos = k * planesize_ + row_start_ + column;
      bytes_[k] = pos < sprite_.data.size() ? sprite_.data[pos] : 0;
    }
  }
  const unsigned bit = 7u - (x % 8u);
  if (sprite_.kind == kSpriteFont) return (bytes_[0] >> bit) & 1u ? kFontPixel : 0;
  // A clear mask bit makes the pixel transparent, whatever the colour planes hold.
  if (!((bytes_[kMaskPlane] >> bit) & 1u)) return 0;
  unsigned index = 0;
  // Bits 1, 0, 1, 0 in planes 0 to 3 give index 5, so the pixel is 0x0105.
  for (unsigned k = 0; k < kColourPlanes; ++k) index |= ((bytes_[k] >> bit) & 1u) << k;
  return static_cast<std::uint16_t>(kOpaquePixel | index);
}

// A new reader is built for each call, so every pixel reloads its column; to_indexed shares one
// reader per row.
std::uint16_t Sprite::pixel_at(std::uint32_t x, std::uint32_t y) const { return SpriteRowReader(*this, y).at(x); }

std::vector<std::uint16_t> Sprite::to_indexed() const {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    SpriteRowReader row(*this, y);
    for (std::uint32_t x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = row.at(x);
  }
  return pixels;
}

}  // namespace vardoke::formats
