/*
 * Keeps the last source frame and its upscale. A new frame with the same width, scale and profile
 * is compared with the last one. When nothing changed, the old output is returned. When the
 * changed rectangle covers at most half the frame, only a cut-out around it is upscaled and copied
 * into the old output. Anything else upscales the whole frame and records its settings. Counters
 * tally reused, partial and full frames.
 */
#include "enhance/incremental_upscaler.h"

#include <algorithm>
#include <cstring>

#include "enhance/hd_profiles.h"
#include "enhance/rgba_pixels.h"
#include "enhance/upscale.h"

namespace vardoke::enhance {

ChangeRect changed_rect(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int width,
                        int height) {
  checked_rgba_bytes(before, width, height, "changed_rect");
  checked_rgba_bytes(after, width, height, "changed_rect");
  // The rectangle starts inverted (x0 = width, x1 = 0), so it stays empty when no row changed, and
  // each changed row can only widen it.
  ChangeRect r{width, height, 0, 0};
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = before.data() + static_cast<std::size_t>(y) * pitch;
    const std::uint8_t* b = after.data() + static_cast<std::size_t>(y) * pitch;
    // Equal rows are skipped whole. A row that reaches the scans below has a differing pixel, so
    // both scans stop without a bound.
    if (std::memcmp(a, b, pitch) == 0) continue;
    r.y0 = std::min(r.y0, y);
    r.y1 = y + 1;
    // j ends at the first differing pixel from the left, and k one past the last from the right. A
    // row that differs only at pixels 5 and 9 gives j = 5 and k = 10.
    int j = 0;
    while (load_pixel(a + static_cast<std::size_t>(j) * 4) == load_pixel(b + static_cast<std::size_t>(j) * 4)) ++j;
    int k = width;
    while (load_pixel(a + static_cast<std::size_t>(k - 1) * 4) == load_pixel(b + static_cast<std::size_t>(k - 1) * 4)) {
      --k;
    }
    r.x0 = std::min(r.x0, j);
    r.x1 = std::max(r.x1, k);
  }
  return r;
}

const std::vector<std::uint8_t>& IncrementalUpscaler::upscale_frame(const std::vector<std::uint8_t>& frame,
                                                                    int width, int scale,
                                                                    const std::string& profile) {
  checked_rgba_bytes(frame, width, kFrameHeight, "IncrementalUpscaler::upscale_frame");
  // Below scale 1 there is no grid to patch: every call upscales (copies) the whole frame.
  const bool comparable = width == width_ && height_ == kFrameHeight && scale == scale_ && scale >= 1 &&
                          profile == profile_ && last_source_.size() == frame.size();
  // The first call, and any change of width, scale, profile or frame size, falls through to a full
  // upscale.
  if (comparable) {
    const ChangeRect changed = changed_rect(last_source_, frame, width, kFrameHeight);
    if (changed.empty()) {
      ++reused_;
      return last_upscaled_;
    }
    const auto area = static_cast<std::int64_t>(changed.x1 - changed.x0) * (changed.y1 - changed.y0);
    // area * 2 avoids a division. For example, a 40 × 30 change (1,200 pixels) is patched on any
    // frame of at least 2,400 pixels.
    if (area * 2 <= static_cast<std::int64_t>(width) * kFrameHeight) {
      patch(frame, changed);
      ++partial_;
      std::copy(frame.begin(), frame.end(), last_source_.begin());  // same size: no allocation
      return last_upscaled_;
    }
  }
  // The whole frame is upscaled into the kept output, reusing its storage. Every setting is then
  // recorded so that the next frame can be compared.
  upscale_rgba_into(frame, width, kFrameHeight, scale, profile, last_upscaled_);
  ++full_;
  last_source_ = frame;
  width_ = width;
  height_ = kFrameHeight;
  scale_ = scale;
  profile_ = profile;
  return last_upscaled_;
}

void IncrementalUpscaler::patch(const std::vector<std::uint8_t>& frame, const ChangeRect& changed) {
  const int w = width_;
  const int h = height_;
  const int s = scale_;
  // Output pixels up to `margin` away from a change can differ, and each of those reads up to
  // `margin` further: the cut-out reaches twice as far as the patch.
  const int margin = upscale_margin(profile_, s);
  // The copied region is the change widened by margin, and the upscaled cut-out is the change
  // widened by twice the margin, both clipped to the frame. For example, margin 4 and a change
  // from x 10 to 20 copy x 6 to 24 from a cut-out spanning x 2 to 28.
  const int cx0 = std::max(changed.x0 - margin, 0), cy0 = std::max(changed.y0 - margin, 0);
  const int cx1 = std::min(changed.x1 + margin, w), cy1 = std::min(changed.y1 + margin, h);
  const int ux0 = std::max(changed.x0 - 2 * margin, 0), uy0 = std::max(changed.y0 - 2 * margin, 0);
  const int ux1 = std::min(changed.x1 + 2 * margin, w), uy1 = std::min(changed.y1 + 2 * margin, h);
  const int uw = ux1 - ux0;
  const int uh = uy1 - uy0;
  // Upscales the ux0..ux1 × uy0..uy1 window of the frame into patch_, whose storage is reused from
  // call to call.
  upscale_rgba_part(frame, w, ux0, uy0, uw, uh, s, profile_, patch_);
  const std::vector<std::uint8_t>& up = patch_;

  const std::size_t up_pitch = static_cast<std::size_t>(uw) * static_cast<std::size_t>(s) * 4;
  const std::size_t out_pitch = static_cast<std::size_t>(w) * static_cast<std::size_t>(s) * 4;
  // Bytes per output row of the copied region: s output pixels for each source pixel, 4 bytes
  // each.
  const std::size_t run = static_cast<std::size_t>(s) * static_cast<std::size_t>(cx1 - cx0) * 4;
  // Covers output rows s × cy0 up to s × cy1. Each is read from the matching cut-out row, offset
  // by the copied region's left edge within the cut-out.
  for (int r = s * cy0; r < s * cy1; ++r) {
    const std::uint8_t* from = up.data() + static_cast<std::size_t>(r - s * uy0) * up_pitch +
                               static_cast<std::size_t>(s) * static_cast<std::size_t>(cx0 - ux0) * 4;
    std::uint8_t* to = last_upscaled_.data() + static_cast<std::size_t>(r) * out_pitch +
                       static_cast<std::size_t>(s) * static_cast<std::size_t>(cx0) * 4;
    std::memcpy(to, from, run);
  }
}

}  // namespace vardoke::enhance
