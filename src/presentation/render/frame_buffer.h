#pragma once
// An owned RGBA8 picture: the native 320x200 frame every screen composes into, or any other size.
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

inline constexpr std::int32_t kNativeWidth = 320;
inline constexpr std::int32_t kNativeHeight = 200;

struct FrameBuffer {
  std::int32_t width = kNativeWidth;
  std::int32_t height = kNativeHeight;
  // Bytes R, G, B, A per pixel, rows of width * 4 bytes one after another; all zero when made.
  std::vector<std::uint8_t> rgba;

  FrameBuffer() : FrameBuffer(kNativeWidth, kNativeHeight) {}
  // A negative size makes an empty picture rather than a huge allocation.
  FrameBuffer(std::int32_t w, std::int32_t h)
      : width(w < 0 ? 0 : w),
        height(h < 0 ? 0 : h),
        rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0) {}
};

}  // namespace vardoke::presentation
