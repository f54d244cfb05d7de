#pragma once
// Reading and filling the pixels of a frame in tests of what the screens draw.
#include <array>
#include <cstdint>

#include "formats/rgb.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::testkit {

// The colour at (x, y), which must lie inside the frame.
formats::Rgb pixel(const presentation::FrameBuffer& frame, int x, int y);
// The colour and alpha at (x, y), which must lie inside the frame.
std::array<std::uint8_t, 4> pixel_rgba(const presentation::FrameBuffer& frame, int x, int y);
// A native frame of one opaque grey.
presentation::FrameBuffer grey_frame(std::uint8_t level);

}  // namespace vardoke::testkit
