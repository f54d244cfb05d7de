#pragma once
// Re-upscaling only what changed. IncrementalUpscaler keeps the last 200-row frame it upscaled and,
// when the next one differs in a small rectangle, upscales just that rectangle with a margin and
// patches it into the kept result. ProgressiveUpscale (enhance/progressive_upscale.h) does the same
// for column strips of one picture. Both give exactly what a whole upscale_rgba gives: their margins
// cover the furthest any form of the profile reads (enhance/hd_profiles.h, upscale_margin).
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::enhance {

// A half-open rectangle of pixels; empty when x0 >= x1.
struct ChangeRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool empty() const { return x0 >= x1; }
};

// The smallest rectangle holding every pixel that differs between two width × height RGBA frames.
// Both must hold at least width × height × 4 bytes.
ChangeRect changed_rect(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                        int height);

class IncrementalUpscaler {
 public:
  static constexpr int kFrameHeight = 200;

  // The frame (width × 200 RGBA) upscaled by `scale` with `profile`, valid until the next call:
  // the kept result when nothing changed; the kept result patched around the changed rectangle when
  // that covers at most half of the frame; otherwise a whole upscale. A change of width, scale,
  // profile or frame size, and every scale below 1, upscales the whole frame. Once its buffers have
  // grown, a frame of the same size allocates nothing (the kept result is written in place). Throws
  // std::invalid_argument when the frame is shorter than width × 200 × 4 bytes, and whatever
  // upscale_rgba throws (then the kept state is unchanged).
  const std::vector<std::uint8_t>& upscale_frame(const std::vector<std::uint8_t>& frame, int width, int scale,
                                                 const std::string& profile);

  // How often each case happened.
  std::uint64_t reused_frames() const { return reused_; }
  std::uint64_t partial_frames() const { return partial_; }
  std::uint64_t full_frames() const { return full_; }

 private:
  void patch(const std::vector<std::uint8_t>& frame, const ChangeRect& changed);

  std::vector<std::uint8_t> last_source_;
  std::vector<std::uint8_t> last_upscaled_;
  std::vector<std::uint8_t> patch_;  // the upscaled cut-out of a partial update, reused
  int width_ = 0;
  int height_ = 0;
  int scale_ = 0;
  std::string profile_;
  std::uint64_t reused_ = 0;
  std::uint64_t partial_ = 0;
  std::uint64_t full_ = 0;
};

}  // namespace vardoke::enhance
