/*
 * Holds the position clamping helpers, the constructors that wrap a FrameBuffer as a RenderTarget,
 * and the HD image blit. blit_image turns a float native position into a scaled pixel position,
 * clips it against the picture and the target's limits, records it in the draw log, and then hands
 * one or more rectangles to blend_image_rect.
 */
#include "presentation/render/render_target.h"

#include <algorithm>
#include <cmath>

namespace vardoke::presentation {

float clamp_position(float v) {
  const float bound = static_cast<float>(kUnbounded);
  // NaN fails every comparison, so this test sends it to the lower bound.
  if (!(v >= -bound)) return -bound;  // also catches NaN
  return v > bound ? bound : v;
}

// llround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int64_t round_position(float v) { return std::llround(clamp_position(v)); }

// The target points into canvas.rgba, so it is valid only while that buffer is not reallocated.
RenderTarget make_canvas_target(FrameBuffer& canvas, std::int32_t scale, enhance::HdAssetCache* cache,
                                const std::string* profile) {
  RenderTarget t;
  t.pixels = canvas.rgba.data();
  t.width = canvas.width;
  t.height = canvas.height;
  t.scale = scale;
  t.hd_cache = cache;
  t.hd_profile = profile;
  return t;
}

RenderTarget make_frame_target(FrameBuffer& frame) { return make_canvas_target(frame, 1, nullptr, nullptr); }

// `rect` must lie inside both the picture and the placed image. Partly transparent pixels are
// blended in integers, for example alpha 128 with source 255 over 0 gives 128. Every written pixel
// becomes opaque.
void RenderTarget::blend_image_rect(const enhance::HdImage& image, std::int64_t dest_x, std::int64_t dest_y,
                                    const PixelRect& rect) {
  const std::int64_t iw = image.width;
  for (std::int64_t y = rect.y0; y < rect.y1; ++y) {
    const std::uint8_t* src = image.rgba.data() + ((y - dest_y) * iw + (rect.x0 - dest_x)) * 4;
    std::uint8_t* dst = pixels + (y * width + rect.x0) * 4;
    for (std::int64_t x = rect.x0; x < rect.x1; ++x, src += 4, dst += 4) {
      const unsigned a = src[3];
      if (a == 0) continue;
      if (a == 255) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      } else {
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((a * src[c] + (255 - a) * dst[c]) / 255);
      }
      dst[3] = 255;
    }
  }
}

void RenderTarget::blit_image(const enhance::HdImage& image, float x, float y, std::uint64_t tag) {
  // In f32 as the placement has always been computed, but clamped first and kept in 64 bits after.
  const float s = static_cast<float>(scale);
  // The margin is added in native pixels and clamped before scaling. For example, at scale 4 with
  // x 10.3 and offset 0, dx is round(41.2) = 41.
  const std::int64_t dx = std::llround(clamp_position(static_cast<float>(x_offset) + x) * s);
  const std::int64_t dy = std::llround(s * clamp_position(y));
  // cols is the exclusive right edge measured from dx: the nearest of clip_right, the picture
  // width and the image width.
  const std::int64_t cols = std::min({static_cast<std::int64_t>(clip_right) - dx, static_cast<std::int64_t>(width) - dx,
                                      static_cast<std::int64_t>(image.width)});
  if (cols <= 0) return;
  // left skips image columns that fall left of pixel 0 or left of clip_left.
  std::int64_t left = dx < 0 ? -dx : 0;
  if (clip_left > 0) left = std::max(left, static_cast<std::int64_t>(clip_left) - dx);
  if (left >= cols) return;
  const std::int64_t bottom = std::min(clip_bottom, height);
  const std::int64_t y0 = std::max<std::int64_t>(dy, 0);
  const std::int64_t y1 = std::min(dy + image.height, bottom);
  if (y0 >= y1) return;
  const PixelRect rect{static_cast<std::int32_t>(dx + left), static_cast<std::int32_t>(y0),
                       static_cast<std::int32_t>(dx + cols), static_cast<std::int32_t>(y1)};
  // The log gets the placement clipped only to the picture and the limits, before any clip
  // rectangles, and it is written even when log_only suppresses the drawing.
  if (draw_log != nullptr) {
    draw_log->push_back({tag, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), rect.x0, rect.y0,
                         rect.x1, rect.y1});
  }
  if (log_only) return;
  if (clip_rects == nullptr) {
    blend_image_rect(image, dx, dy, rect);
    return;
  }
  // Each clip rectangle is intersected with the placement separately, and only non-empty parts are
  // blended.
  for (const PixelRect& clip : *clip_rects) {
    const PixelRect part{std::max(rect.x0, clip.x0), std::max(rect.y0, clip.y0), std::min(rect.x1, clip.x1),
                         std::min(rect.y1, clip.y1)};
    if (!part.empty()) blend_image_rect(image, dx, dy, part);
  }
}

}  // namespace vardoke::presentation
