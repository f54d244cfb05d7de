#pragma once
// The by-value view every drawing routine writes through: a native 320x200 frame or an HD canvas of
// 320*N x 200*N, with the HD cache and profile to draw sprites with, clip limits, the widescreen
// margin, the smooth-motion player position and the optional draw log and clip rectangles that let
// the presenters redraw only what changed. It owns nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "enhance/incremental_upscaler.h"
#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

// A target without limits clips only at its own edges. Positions are clamped to this magnitude
// before they are scaled, so saved positions far off screen cannot overflow at the largest scale.
inline constexpr std::int32_t kUnbounded = 268435456;  // 2^28

// Target pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One HD image placement: the sprite identity key, where the image's top-left corner went (possibly
// off the picture) and the part of the picture it actually covered.
struct DrawLogEntry {
  std::uint64_t tag = 0;
  std::int32_t dest_x = 0, dest_y = 0;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const DrawLogEntry&, const DrawLogEntry&) = default;
};

using Palette = std::span<const formats::Rgb>;

struct RenderTarget {
  std::uint8_t* pixels = nullptr;  // RGBA8, pitch width * 4
  std::int32_t width = 0, height = 0;
  std::int32_t scale = 1;
  enhance::HdAssetCache* hd_cache = nullptr;
  const std::string* hd_profile = nullptr;
  // When set, a whole 320-wide picture that changes a little between frames (the boss arena with its
  // draining bar) is upscaled through it: one kept frame instead of a cache entry per state.
  enhance::IncrementalUpscaler* frame_upscaler = nullptr;
  std::int32_t clip_bottom = kUnbounded;
  std::int32_t clip_left = -kUnbounded;
  std::int32_t clip_right = kUnbounded;
  std::int32_t player_clip_left = -kUnbounded, player_clip_right = kUnbounded;
  std::int32_t x_offset = 0;  // native pixels added to every x before scaling
  bool tick_frame = true;
  bool use_smooth = false;
  float smooth_player_x = 0, smooth_player_y = 0;
  std::vector<DrawLogEntry>* draw_log = nullptr;
  bool log_only = false;
  const std::vector<PixelRect>* clip_rects = nullptr;

  // Scale above 1 with a cache and a profile: sprites come upscaled from the cache.
  bool hd() const { return scale > 1 && hd_cache != nullptr && hd_profile != nullptr; }

  // Blends the part of `image` placed with its top-left corner at (dest_x, dest_y) that lies in
  // `rect` (already clipped to the picture). Opaque pixels are copied, transparent ones skipped.
  void blend_image_rect(const enhance::HdImage& image, std::int64_t dest_x, std::int64_t dest_y, const PixelRect& rect);
  // Places `image` at native position (x, y) with clipping, the draw log, log_only and clip rects.
  void blit_image(const enhance::HdImage& image, float x, float y, std::uint64_t tag);
  // The one sprite entry point: upscaled through the cache on HD targets, native pixels otherwise.
  void draw_sprite(const formats::Sprite& sprite, Palette palette, float x, float y, bool flip);
  // The sprite without its dominant colour, never mirrored (the secret areas' bubbles).
  void draw_sprite_hollow(const formats::Sprite& sprite, Palette palette, float x, float y);
};

// A target of scale 1 over the whole frame, unbounded, tick_frame set.
RenderTarget make_frame_target(FrameBuffer& frame);
// A target over a whole canvas of the given scale, unbounded, tick_frame set.
RenderTarget make_canvas_target(FrameBuffer& canvas, std::int32_t scale, enhance::HdAssetCache* cache,
                                const std::string* profile);

// A sprite at an integer native position of a frame, through make_frame_target.
void draw_sprite_native(FrameBuffer& frame, const formats::Sprite& sprite, Palette palette, std::int32_t x,
                        std::int32_t y);

// A position clamped to +-2^28 (NaN to the lower bound).
float clamp_position(float v);
// A position clamped to +-2^28 and taken to the nearest integer, halves away from zero.
std::int64_t round_position(float v);

}  // namespace vardoke::presentation
