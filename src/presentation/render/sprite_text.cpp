/*
 * Draws text from a font of glyph sprites straight into a FrameBuffer's RGBA, painting every
 * opaque glyph pixel in one colour, and measures it. glyph maps a byte to its sprite, or to null
 * for bytes below 32 or past the font's end. Drawing and width use the same mapping and advances,
 * so a measured width matches the drawn one. fill_rect and palette_colour are small helpers for
 * the same callers.
 */
#include "presentation/render/sprite_text.h"

#include <algorithm>

namespace vardoke::presentation {
namespace {

constexpr unsigned kFirstGlyph = 32;

const formats::Sprite* glyph(const SpriteFont& font, unsigned char c) {
  // Example: with a 96-glyph font, 'A' (65) is entry 33, and byte 200 has no glyph.
  if (c < kFirstGlyph || c - kFirstGlyph >= font.size()) return nullptr;
  return &font[c - kFirstGlyph];
}

void put(FrameBuffer& frame, std::int64_t x, std::int64_t y, formats::Rgb c) {
  // There is no bounds check here; every caller clips x and y to the frame first.
  std::uint8_t* p = frame.rgba.data() + (y * frame.width + x) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = 255;
}

}  // namespace

formats::Rgb palette_colour(std::span<const formats::Rgb> palette, std::int64_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < palette.size() ? palette[static_cast<std::size_t>(index)]
                                                                        : formats::Rgb{};
}

void draw_sprite_text_rgb(FrameBuffer& frame, const SpriteFont& font, std::int32_t x, std::int32_t y,
                          std::string_view text, formats::Rgb colour) {
  // The pen is 64-bit, so a long run of advances cannot overflow.
  std::int64_t pen = x;
  for (const char ch : text) {
    const formats::Sprite* g = glyph(font, static_cast<unsigned char>(ch));
    if (g == nullptr) {
      pen += kMissingGlyphAdvance;
      continue;
    }
    for (std::uint32_t j = 0; j < g->height; ++j) {
      // Rows count up to the baseline: a glyph of height 7 at y = 50 fills rows 43 to 49.
      const std::int64_t row = static_cast<std::int64_t>(y) - g->height + j;
      if (row < 0 || row >= frame.height) continue;
      formats::SpriteRowReader source(*g, j);
      for (std::uint32_t k = 0; k < g->width; ++k) {
        const std::int64_t col = pen + k;
        if (col < 0 || col >= frame.width) continue;
        // Only the opaque bit of a glyph pixel matters; its colour index is ignored.
        if ((source.at(k) >> 8) != 0) put(frame, col, row, colour);
      }
    }
    // The advance is the glyph's width, with no extra spacing.
    pen += g->width;
  }
}

void draw_sprite_text(FrameBuffer& frame, const SpriteFont& font, std::span<const formats::Rgb> palette,
                      std::int32_t x, std::int32_t y, std::string_view text, std::int32_t colour_index) {
  draw_sprite_text_rgb(frame, font, x, y, text, palette_colour(palette, colour_index));
}

std::int32_t sprite_text_width(const SpriteFont& font, std::string_view text) {
  std::int64_t width = 0;
  for (const char ch : text) {
    const formats::Sprite* g = glyph(font, static_cast<unsigned char>(ch));
    width += g == nullptr ? kMissingGlyphAdvance : g->width;
  }
  // The sum is kept in 64 bits and clamped so it fits the int32 result.
  return static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
}

std::int32_t sprite_text_height(const SpriteFont& font, std::string_view text) {
  std::uint32_t height = 0;
  for (const char ch : text) {
    if (const formats::Sprite* g = glyph(font, static_cast<unsigned char>(ch))) height = std::max<std::uint32_t>(height, g->height);
  }
  return static_cast<std::int32_t>(std::min<std::uint32_t>(height, INT32_MAX));
}

void fill_rect(FrameBuffer& frame, formats::Rgb colour, std::int32_t x, std::int32_t y, std::int32_t w,
               std::int32_t h) {
  // The rectangle is clipped to the frame, with its far edge computed in 64 bits so x + w cannot
  // overflow. A zero or negative w or h draws nothing.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, frame.width);
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, frame.height);
  for (std::int64_t r = y0; r < y1; ++r) {
    for (std::int64_t c = x0; c < x1; ++c) put(frame, c, r, colour);
  }
}

}  // namespace vardoke::presentation
