/*
 * Reads single pixels out of a FrameBuffer's RGBA bytes and builds a uniformly grey frame.
 */
#include "support/frame_pixels.h"

#include <cstddef>

namespace vardoke::testkit {
namespace {

// Four bytes per pixel, row by row: in a 320-wide frame, (2, 1) starts at (320 + 2) × 4 = 1288.
const std::uint8_t* at(const presentation::FrameBuffer& frame, int x, int y) {
  return frame.rgba.data() +
         (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4u;
}

}  // namespace

formats::Rgb pixel(const presentation::FrameBuffer& frame, int x, int y) {
  const std::uint8_t* p = at(frame, x, y);
  return {p[0], p[1], p[2]};
}

std::array<std::uint8_t, 4> pixel_rgba(const presentation::FrameBuffer& frame, int x, int y) {
  const std::uint8_t* p = at(frame, x, y);
  return {p[0], p[1], p[2], p[3]};
}

presentation::FrameBuffer grey_frame(std::uint8_t level) {
  presentation::FrameBuffer f;
  // Every fourth byte is alpha and is made opaque; the three colour bytes take the level.
  for (std::size_t i = 0; i < f.rgba.size(); ++i) f.rgba[i] = i % 4 == 3 ? 255 : level;
  return f;
}

}  // namespace vardoke::testkit
