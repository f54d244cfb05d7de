/*
 * Darkens an RGBA picture into dst with one integer factor for red, green and blue, after resizing
 * dst to the source size. The pixel range is split across the worker pool, and each call receives
 * a first..end range of whole pixels.
 */
#include "presentation/render/transition/fade_rgba.h"

#include "enhance/upscale_pool.h"

namespace vardoke::presentation {

void fade_rgba(std::vector<std::uint8_t>& dst, const std::vector<std::uint8_t>& src, double t) {
  dst.resize(src.size());
  if (src.empty()) return;
  // With t = 0, k is 256 and the picture is unchanged. With t = 0.5, k is 128, so a red value of
  // 200 becomes 200 * 128 >> 8 = 100.
  const auto k = static_cast<std::uint32_t>(static_cast<std::int32_t>((1.0 - t) * 256.0));
  const int pixels = static_cast<int>(src.size() / 4);
  enhance::parallel_for(pixels, [&](int first, int end) {
    for (std::size_t i = static_cast<std::size_t>(first) * 4; i < static_cast<std::size_t>(end) * 4; i += 4) {
      dst[i] = static_cast<std::uint8_t>((src[i] * k) >> 8);
      dst[i + 1] = static_cast<std::uint8_t>((src[i + 1] * k) >> 8);
      dst[i + 2] = static_cast<std::uint8_t>((src[i + 2] * k) >> 8);
      dst[i + 3] = 255;
    }
  });
}

}  // namespace vardoke::presentation
