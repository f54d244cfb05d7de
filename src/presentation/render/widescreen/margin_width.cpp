/*
 * Computes the widescreen side margin in native columns from the renderer's output size. Also
 * places a content size letterboxed within an output, optionally narrowed to a sub-range of its
 * columns.
 */
#include "presentation/render/widescreen/margin_width.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/number_text.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

std::int32_t widescreen_margin(std::int32_t w, std::int32_t h, const char* forced, bool debug) {
  const std::optional<std::int32_t> forced_margin = forced != nullptr ? core::parse_int32(forced) : std::nullopt;
  long m = 0;
  if (forced_margin) {
    m = *forced_margin;
  } else {
    // For 1920x1080: round(1920 * 200 / 1080) = 356, minus 320, halved, gives a margin of 18. For
    // 1280x1024 the margin comes out negative and is clamped to 0.
    m = (w >= 1 && h >= 1) ? (std::lround(w * static_cast<double>(kNativeHeight) / h) - kNativeWidth) / 2 : 0;
  }
  m = std::clamp<long>(m, 0, kMaxWideMargin);
  const auto margin = static_cast<std::int32_t>(m);
  if (debug) {
    const double aspect = h > 0 ? static_cast<double>(w) / h : 0.0;
    std::fprintf(stderr, "[WS] out=%dx%d (%.4f) -> margin=%d canvas=%dx200 (%.4f)%s\n", w, h, aspect, margin,
                 kNativeWidth + 2 * margin, (kNativeWidth + 2 * margin) / static_cast<double>(kNativeHeight),
                 forced != nullptr ? "  [FORCED]" : "");
  }
  return margin;
}

ViewRect letterbox_rect(std::int32_t ow, std::int32_t oh, std::int32_t cw, std::int32_t ch, std::int32_t x_off,
                        std::int32_t sub_w) {
  if (cw <= 0 || ch <= 0) return {0, 0, ow, oh};
  std::int64_t w = 0;
  std::int64_t h = 0;
  // The aspects are compared by cross-multiplying in 64 bits. Fitting 320x200 into 1920x1080 is
  // height-bound, giving h = 1080, w = 1728 and x = 96.
  if (std::int64_t{cw} * oh < std::int64_t{ow} * ch) {
    h = oh;
    w = std::int64_t{oh} * cw / ch;
  } else {
    w = ow;
    h = std::int64_t{ow} * ch / cw;
  }
  std::int64_t x = (ow - w) / 2;
  const std::int64_t y = (oh - h) / 2;
  // Offsets and widths scale by w / cw. A 356x200 canvas filling 1920 columns, with x_off 18 and
  // sub_w 320, gives x 97 and width 1725.
  if (sub_w > 0) {
    x += std::int64_t{x_off} * w / cw;
    w = std::int64_t{sub_w} * w / cw;
  }
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

}  // namespace vardoke::presentation
