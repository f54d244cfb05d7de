// The sprite entry points of RenderTarget: upscaled images from the HD cache, or native pixels read
// straight from the planes.
#include <algorithm>

#include "enhance/hd_asset_cache.h"
#include "enhance/sprite_warming.h"
#include "presentation/render/render_target.h"
#include "presentation/render/sprite_pixels.h"

namespace vardoke::presentation {
namespace {

bool fits_hd(const formats::Sprite& sprite) {
  return sprite.width <= enhance::kMaxHdSpriteWidth && sprite.height <= enhance::kMaxHdSpriteHeight;
}

constexpr std::int32_t kNoSkippedIndex = -1;

// Native pixels at scale 1: no blending, no log, no clip rectangles. `skip` is an index drawn as
// transparent (the hollow sprite's dominant colour).
void draw_native(RenderTarget& t, const formats::Sprite& sprite, Palette palette, float x, float y, bool flip,
                 std::int32_t skip) {
  const std::int64_t X = round_position(x);
  const std::int64_t Y = round_position(y);
  const std::int64_t bottom = std::min(t.height, t.clip_bottom);
  const std::int64_t left = std::max(0, t.clip_left);
  const std::int64_t right = std::min(t.width, t.clip_right);
  const std::int64_t base = t.x_offset + X;
  const std::int64_t j0 = std::max<std::int64_t>(0, left - base);
  const std::int64_t j1 = std::min<std::int64_t>(sprite.width, right - base);
  if (j0 >= j1) return;
  for (std::uint32_t i = 0; i < sprite.height; ++i) {
    const std::int64_t r = Y + i;
    if (r < 0 || r >= bottom) continue;
    std::uint8_t* row = t.pixels + r * t.width * 4;
    formats::SpriteRowReader source(sprite, i);
    for (std::int64_t j = j0; j < j1; ++j) {
      const auto sx = static_cast<std::uint32_t>(flip ? sprite.width - 1 - j : j);
      const std::uint16_t px = source.at(sx);
      if ((px >> 8) == 0) continue;
      const unsigned index = px & 0xFFu;
      if (static_cast<std::int32_t>(index) == skip) continue;
      const formats::Rgb c = index < palette.size() ? palette[index] : formats::Rgb{255, 0, 255};
      std::uint8_t* o = row + (base + j) * 4;
      o[0] = c.r;
      o[1] = c.g;
      o[2] = c.b;
      o[3] = 255;
    }
  }
}

// The HD path: a memo hit blits the cached image without decoding; otherwise `decode` makes the
// picture, whose content key is remembered under the identity key k.
template <typename Decode>
void draw_hd(RenderTarget& t, const formats::Sprite& sprite, std::uint64_t k, float x, float y, bool bleed,
             Decode decode) {
  enhance::HdAssetCache& cache = *t.hd_cache;
  if (const auto memo = cache.sprite_keys.find(k); memo != cache.sprite_keys.end()) {
    if (const auto image = cache.images.find(memo->second); image != cache.images.end()) {
      t.blit_image(image->second, x, y, k);
      return;
    }
  }
  const std::vector<std::uint8_t> rgba = decode();
  const std::uint64_t c = enhance::hd_cache_key(rgba, sprite.width, sprite.height, t.scale, *t.hd_profile, bleed);
  cache.sprite_keys[k] = c;
  t.blit_image(cache.get(c, rgba, sprite.width, sprite.height, t.scale, *t.hd_profile, bleed), x, y, k);
}

}  // namespace

void RenderTarget::draw_sprite(const formats::Sprite& sprite, Palette palette, float x, float y, bool flip) {
  if (!hd() || !fits_hd(sprite)) {
    draw_native(*this, sprite, palette, x, y, flip, kNoSkippedIndex);
    return;
  }
  const SpriteVariant variant = flip ? SpriteVariant::Mirrored : SpriteVariant::Plain;
  const std::uint64_t k = sprite_identity_key(sprite, palette, variant, scale, hd_profile, 1);
  draw_hd(*this, sprite, k, x, y, true, [&] { return decode_sprite_rgba(sprite, palette, flip); });
}

void RenderTarget::draw_sprite_hollow(const formats::Sprite& sprite, Palette palette, float x, float y) {
  if (!hd() || !fits_hd(sprite)) {
    draw_native(*this, sprite, palette, x, y, false, dominant_colour_index(sprite.to_indexed()));
    return;
  }
  const std::uint64_t k = sprite_identity_key(sprite, palette, SpriteVariant::Hollow, scale, hd_profile, 0);
  // Bleeding off: the upscaler sees the dominant colour behind the holes, not bled edge colours.
  draw_hd(*this, sprite, k, x, y, false,
          [&] { return hollow_sprite_rgba(sprite, palette, dominant_colour_index(sprite.to_indexed())); });
}

void draw_sprite_native(FrameBuffer& frame, const formats::Sprite& sprite, Palette palette, std::int32_t x,
                        std::int32_t y) {
  RenderTarget t = make_frame_target(frame);
  t.draw_sprite(sprite, palette, static_cast<float>(x), static_cast<float>(y), false);
}

}  // namespace vardoke::presentation
