/*
 * Draws the still layers of a level screen into a RenderTarget: the background picture or a fill
 * colour, the status band, the mirrored top band, the tile draws and the cave sign. In HD mode the
 * background and RGBA layers come from the target's HD cache at the upscaled size; otherwise
 * pixels are written at scale 1. The background, fill and RGBA layers write alpha 255. The mirror
 * band copies rows already in the target, so it has to follow the background.
 */
#include "presentation/render/still_layers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/entity.h"
#include "formats/palette_rgba.h"
#include "presentation/render/sprite_ids.h"
#include "systems/cave_width.h"

namespace vardoke::presentation {
namespace {

// kBandRows is the mirrored band's height in native rows. kLayerPitch is the bytes per
// native-width RGBA row and turns a layer's byte size into a row count.
constexpr std::int32_t kBandRows = 9;
constexpr std::size_t kLayerPitch = static_cast<std::size_t>(kNativeWidth) * 4;
// The sign's y is fixed; its x is the cave's width minus the inset.
constexpr std::int32_t kCaveSignY = 115;
constexpr std::int32_t kCaveSignInset = 23;

void fill_target(RenderTarget& t, formats::Rgb c) {
  // Every pixel of the target is filled, not only the clip rectangle.
  const std::size_t count = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
  std::uint8_t* p = t.pixels;
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
}

// Copies an opaque picture of w x h into the target's top-left corner, clipped, alpha forced to 255.
void copy_opaque(RenderTarget& t, const std::uint8_t* src, std::int32_t w, std::int32_t h) {
  // Source rows advance by w * 4 bytes and target rows by t.width * 4; both are clipped to the
  // smaller size.
  const std::int32_t cols = std::min(w, t.width);
  const std::int32_t rows = std::min(h, t.height);
  for (std::int32_t y = 0; y < rows; ++y) {
    const std::uint8_t* s = src + static_cast<std::size_t>(y) * w * 4;
    std::uint8_t* d = t.pixels + static_cast<std::size_t>(y) * t.width * 4;
    std::memcpy(d, s, static_cast<std::size_t>(cols) * 4);
    // Alpha is forced so the copy is opaque whatever alpha the source carries.
    for (std::int32_t x = 0; x < cols; ++x) d[x * 4 + 3] = 255;
  }
}

// The background straight into the target at scale 1, row by row: no picture in between. Pixels the
// picture's data does not reach show opaque black, as the zeroed picture they stand for would.
void draw_native_background(RenderTarget& t, const LevelRenderAssets& a) {
  const std::span<const std::uint8_t> indices(a.background.pixels);
  const std::int32_t cols = std::min(kNativeWidth, t.width);
  const std::int32_t rows = std::min(kNativeHeight, t.height);
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* d = t.pixels + static_cast<std::size_t>(y) * t.width * 4;
    const std::size_t start = static_cast<std::size_t>(y) * kNativeWidth;
    // A row starting past the end of the index data gets an empty span; a partly covered row gets
    // only the bytes that remain.
    const auto row = start < indices.size() ? indices.subspan(start, std::min<std::size_t>(cols, indices.size() - start))
                                            : std::span<const std::uint8_t>{};
    // done is used as the count of pixels converted; the rest of the row is set to opaque black.
    const std::size_t done =
        formats::indexed_to_rgba(row, a.background.palette, std::span(d, static_cast<std::size_t>(cols) * 4));
    for (std::size_t x = done; x < static_cast<std::size_t>(cols); ++x) {
      d[x * 4] = d[x * 4 + 1] = d[x * 4 + 2] = 0;
      d[x * 4 + 3] = 255;
    }
  }
}

}  // namespace

void draw_background(RenderTarget& t, const systems::SystemsState& state, const LevelRenderAssets& a) {
  // Only a background exactly kNativeWidth wide is drawn as a picture. Other widths, or no
  // background, fall to the fill colour.
  if (a.has_background && a.background.width == kNativeWidth) {
    if (t.hd()) {
      // The picture is decoded into a zeroed buffer on every call and keyed by its content, so an
      // unchanged background hits the cache. Pixels the data does not reach stay zero, and
      // copy_opaque turns them to opaque black.
      std::vector<std::uint8_t> picture(static_cast<std::size_t>(kNativeWidth) * kNativeHeight * 4, 0);
      formats::indexed_to_rgba(a.background.pixels, a.background.palette, picture);
      const std::uint64_t key = enhance::hd_cache_key(picture, kNativeWidth, kNativeHeight, t.scale, *t.hd_profile, true);
      const enhance::HdImage& up =
          t.hd_cache->get(key, picture, kNativeWidth, kNativeHeight, t.scale, *t.hd_profile, true);
      copy_opaque(t, up.rgba.data(), up.width, up.height);
    } else {
      draw_native_background(t, a);
    }
  } else {
    // A fill index that is negative or past the palette gives black.
    const bool fill = a.fill_colour >= 0 && static_cast<std::size_t>(a.fill_colour) < a.palette.size();
    fill_target(t, fill ? a.palette[static_cast<std::size_t>(a.fill_colour)] : formats::Rgb{});
  }
  // The status band goes on top when the level has no background, or while the cave or secret flag
  // is set, even over a background.
  const bool away = state.cave_flag != 0 || state.secret_flag != 0;
  if (!a.status_band.empty() && (!a.has_background || away)) {
    // Its row count comes from its byte size: a band of 20 * kLayerPitch bytes has 20 rows.
    draw_rgba_layer(t, a.status_band, static_cast<std::int32_t>(a.status_band.size() / kLayerPitch), true);
  }
}

void draw_rgba_layer(RenderTarget& t, const std::vector<std::uint8_t>& picture, std::int32_t rows, bool keyed) {
  // rows is clamped to what the picture holds; a short picture or rows <= 0 draws nothing.
  rows = std::min<std::int64_t>(rows, static_cast<std::int64_t>(picture.size() / kLayerPitch));
  if (rows <= 0) return;
  const std::uint8_t* src = picture.data();
  std::int32_t w = kNativeWidth;
  std::int32_t h = rows;
  if (t.hd()) {
    // In HD the cache's upscaled picture replaces the source, with its own width and height.
    const enhance::HdImage& up = t.hd_cache->get_frame(picture, rows, t.scale, *t.hd_profile);
    src = up.rgba.data();
    w = up.width;
    h = up.height;
  }
  // Keyed layers skip alpha-0 pixels, and only in HD do partly transparent pixels blend. Example:
  // a = 128, source 200, destination 0 gives 128 * 200 / 255 = 100. At scale 1 any non-zero alpha
  // copies outright.
  const bool blend = t.hd();
  const std::int32_t cols = std::min(w, t.width);
  h = std::min(h, t.height);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* s = src + static_cast<std::size_t>(y) * w * 4;
    std::uint8_t* d = t.pixels + static_cast<std::size_t>(y) * t.width * 4;
    for (std::int32_t x = 0; x < cols; ++x, s += 4, d += 4) {
      const unsigned a = s[3];
      if (keyed && a == 0) continue;
      if (keyed && blend && a < 255) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((a * s[c] + (255 - a) * d[c]) / 255);
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
      d[3] = 255;
    }
  }
}

void draw_mirror_band(RenderTarget& t, const LevelRenderAssets& a) {
  if (!a.mirror_top_band || !a.has_background) return;
  // The band scales with the target: 9 rows at scale 1, 27 at scale 3. Nothing is drawn unless the
  // target has at least twice that many rows.
  const std::int64_t band = static_cast<std::int64_t>(kBandRows) * t.scale;
  if (t.height < 2 * band) return;
  const std::size_t pitch = static_cast<std::size_t>(t.width) * 4;
  // Row i takes row 2 * band - 1 - i, so at scale 1 row 0 gets row 17. Source rows lie in
  // band..2*band-1 and are never written, so each is read unchanged.
  for (std::int64_t i = 0; i < band; ++i) {
    std::memcpy(t.pixels + static_cast<std::size_t>(i) * pitch,
                t.pixels + static_cast<std::size_t>(2 * band - 1 - i) * pitch, pitch);
  }
}

void draw_tile_draws(RenderTarget& t, const systems::SystemsState& state, const LevelRenderAssets& a) {
  for (const TileDraw& d : a.tile_draws) {
    // Tile indices outside the tiles list are skipped.
    if (d.tile < 0 || static_cast<std::size_t>(d.tile) >= a.tiles.size()) continue;
    t.draw_sprite(a.tiles[static_cast<std::size_t>(d.tile)], a.palette, static_cast<float>(d.x),
                  static_cast<float>(d.y), false);
  }
  // The sign needs the cave flag set, a valid cave number, a CaveSign entity in the list and the
  // sprite in the sheet. The entity's own position is not used.
  if (state.cave_flag == 0 || !systems::is_cave_number(state.cave_index)) return;
  const auto sign = std::find_if(state.entities.begin(), state.entities.end(), [](const core::Entity& e) {
    return e.type == static_cast<std::uint8_t>(core::EntityType::CaveSign);
  });
  if (sign == state.entities.end() || a.sprites.size() <= kCaveSignSprite) return;
  t.draw_sprite(a.sprites[kCaveSignSprite], a.palette,
                static_cast<float>(systems::cave_width(state.cave_index) - kCaveSignInset),
                static_cast<float>(kCaveSignY), false);
}

}  // namespace vardoke::presentation
