#pragma once
// Sprites as pictures: RGBA decoding for the HD cache, the dominant colour of the hollow bubbles, and
// the identity key that names a sprite as drawn without decoding it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"

namespace vardoke::presentation {

// Which picture of a sprite an identity key names.
enum class SpriteVariant : std::int64_t { Plain = 0, Mirrored = 1, Hollow = 2 };

// width * height RGBA: transparent pixels all zero, opaque ones their palette entry with alpha 255 or
// magenta for an index the palette lacks; `flip` mirrors the columns. The same pictures the sprite
// warm-up stores, so a warmed sprite is found by the drawing.
std::vector<std::uint8_t> decode_sprite_rgba(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                             bool flip);

// The most frequent index below 16 among the opaque pixels of Sprite::to_indexed output; ties go to
// the lower index; 0 when none counts.
std::int32_t dominant_colour_index(std::span<const std::uint16_t> indexed);

// The hollow sprite's RGBA for the HD cache: every pixel carries the dominant colour's RGB (black
// when the palette lacks it) with alpha 0, then every opaque pixel of another index its colour (or
// magenta) with alpha 255.
std::vector<std::uint8_t> hollow_sprite_rgba(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                             std::int32_t dominant);

// FNV steps over whole 64-bit values: the variant, the sprite's size, kind and planar bytes, the
// first sixteen palette entries (all bits set for entries the palette lacks), the scale, the profile
// id's bytes and the tail byte.
std::uint64_t sprite_identity_key(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                  SpriteVariant variant, std::int32_t scale, const std::string* profile,
                                  std::uint8_t tail);

}  // namespace vardoke::presentation
