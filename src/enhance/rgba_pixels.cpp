/*
 * Size arithmetic and cropping for RGBA byte vectors. checked_rgba_bytes checks an input against
 * its stated size, scaled_rgba_bytes sizes the output of a scaled image, and crop_rgba_into copies
 * a rectangle row by row (crop_rgba wraps it with a fresh vector). The static_assert stops builds
 * on machines that would read the 4-byte pixel words in another byte order.
 */
#include "enhance/rgba_pixels.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace vardoke::enhance {

static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

std::size_t checked_rgba_bytes(const std::vector<std::uint8_t>& rgba, int width, int height, const char* who) {
  if (width < 0 || height < 0) {
    throw std::invalid_argument(std::string(who) + ": negative image size");
  }
  // Both sides are known non-negative here and are multiplied as size_t, not int.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  if (rgba.size() < bytes) {
    throw std::invalid_argument(std::string(who) + ": pixel data shorter than width x height x 4");
  }
  return bytes;
}

std::size_t scaled_rgba_bytes(int width, int height, int factor, const char* who) {
  const auto limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const std::uint64_t w = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(factor);
  const std::uint64_t h = static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(factor);
  // Each side must fit an int, and w·h·4 must fit 64 bits. Example: width 1000, height 500, factor
  // 3 give w = 3000, h = 1500 and 18,000,000 bytes. A zero width skips the division and gives 0.
  if (w > limit || h > limit || (w != 0 && h > std::numeric_limits<std::uint64_t>::max() / 4 / w)) {
    throw std::length_error(std::string(who) + ": scaled image too large");
  }
  return static_cast<std::size_t>(w * h * 4);
}

std::vector<std::uint8_t> crop_rgba(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width,
                                    int height) {
  std::vector<std::uint8_t> out;
  crop_rgba_into(rgba, full_width, x, y, width, height, out);
  return out;
}

void crop_rgba_into(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width, int height,
                    std::vector<std::uint8_t>& out) {
  // No bounds are checked: the rectangle must lie inside the image and `rgba` must hold it.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  out.resize(row_bytes * static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) {
    const std::size_t from =
        (static_cast<std::size_t>(y + r) * static_cast<std::size_t>(full_width) + static_cast<std::size_t>(x)) * 4;
    std::memcpy(out.data() + static_cast<std::size_t>(r) * row_bytes, rgba.data() + from, row_bytes);
  }
}

}  // namespace vardoke::enhance
