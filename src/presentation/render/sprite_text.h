#pragma once
// The game's own text: glyph sprites of the level's font (entry i is character 32 + i), drawn standing
// on a baseline row of a FrameBuffer, and plain filled rectangles.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

using SpriteFont = std::vector<formats::Sprite>;

// Characters without a glyph draw nothing and advance 8 pixels.
inline constexpr std::int32_t kMissingGlyphAdvance = 8;

// The text's glyph rows end on row y - 1. The colour is a palette index (black when the palette lacks it).
void draw_sprite_text(FrameBuffer& frame, const SpriteFont& font, std::span<const formats::Rgb> palette,
                      std::int32_t x, std::int32_t y, std::string_view text, std::int32_t colour_index);
void draw_sprite_text_rgb(FrameBuffer& frame, const SpriteFont& font, std::int32_t x, std::int32_t y,
                          std::string_view text, formats::Rgb colour);
std::int32_t sprite_text_width(const SpriteFont& font, std::string_view text);
// The rows the text's tallest glyph takes above its baseline (0 when no character has a glyph).
std::int32_t sprite_text_height(const SpriteFont& font, std::string_view text);

// Opaque, clipped to the frame.
void fill_rect(FrameBuffer& frame, formats::Rgb colour, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// The palette entry, or black when the palette lacks it.
formats::Rgb palette_colour(std::span<const formats::Rgb> palette, std::int64_t index);

}  // namespace vardoke::presentation
