/*
 * Makes RGBA pictures of sprites and the keys that name them. decode_sprite_rgba hands off to the
 * warm-up decoder. dominant_colour_index and hollow_sprite_rgba together make the hollow picture,
 * in which the most common colour becomes a transparent background. sprite_identity_key hashes
 * everything that changes the drawn picture, so a drawn sprite can be looked up without decoding
 * it.
 */
#include "presentation/render/sprite_pixels.h"

#include <array>

#include "presentation/render/fnv_words.h"
#include "enhance/sprite_warming.h"

namespace vardoke::presentation {
namespace {

// Only this many palette entries are hashed; later entries do not change the key.
constexpr std::size_t kKeyedPaletteEntries = 16;

}  // namespace

std::vector<std::uint8_t> decode_sprite_rgba(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                             bool flip) {
  // The warm-up's decoder is the one decoder: its pictures and these must hash to the same keys.
  return enhance::sprite_rgba(sprite, std::vector<formats::Rgb>(palette.begin(), palette.end()), flip);
}

std::int32_t dominant_colour_index(std::span<const std::uint16_t> indexed) {
  std::array<std::uint32_t, 16> counts{};
  for (const std::uint16_t px : indexed) {
    // Transparent pixels (high byte zero) and indices of 16 or above are not counted.
    if ((px >> 8) == 0) continue;
    const unsigned index = px & 0xFFu;
    if (index < counts.size()) ++counts[index];
  }
  std::int32_t best = 0;
  // The strict comparison keeps the lower index on ties. With nothing counted, every count is 0
  // and index 0 wins.
  for (std::size_t i = 1; i < counts.size(); ++i) {
    if (counts[i] > counts[static_cast<std::size_t>(best)]) best = static_cast<std::int32_t>(i);
  }
  return best;
}

std::vector<std::uint8_t> hollow_sprite_rgba(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                             std::int32_t dominant) {
  const std::vector<std::uint16_t> indexed = sprite.to_indexed();
  // A negative or out-of-range dominant index gives black behind the holes.
  const formats::Rgb behind =
      dominant >= 0 && static_cast<std::size_t>(dominant) < palette.size() ? palette[static_cast<std::size_t>(dominant)]
                                                                           : formats::Rgb{};
  std::vector<std::uint8_t> out(indexed.size() * 4);
  for (std::size_t i = 0; i < indexed.size(); ++i) {
    std::uint8_t* o = out.data() + i * 4;
    const std::uint16_t px = indexed[i];
    const unsigned index = px & 0xFFu;
    // Every pixel starts as the background colour with alpha 0, so holes and dominant-colour
    // pixels carry the same RGB. Only other opaque indices become opaque.
    formats::Rgb c = behind;
    std::uint8_t a = 0;
    if ((px >> 8) != 0 && static_cast<std::int32_t>(index) != dominant) {
      c = index < palette.size() ? palette[index] : formats::Rgb{255, 0, 255};
      a = 255;
    }
    o[0] = c.r;
    o[1] = c.g;
    o[2] = c.b;
    o[3] = a;
  }
  return out;
}

std::uint64_t sprite_identity_key(const formats::Sprite& sprite, std::span<const formats::Rgb> palette,
                                  SpriteVariant variant, std::int32_t scale, const std::string* profile,
                                  std::uint8_t tail) {
  FnvWords f;
  // Each add is one FNV step over a whole 64-bit value. The variant goes first, so the plain,
  // mirrored and hollow pictures of one sprite key apart.
  f.add_signed(static_cast<std::int64_t>(variant));
  f.add(sprite.width);
  f.add(sprite.height);
  f.add_signed(sprite.kind);
  for (const std::uint8_t b : sprite.data) f.add(b);
  for (std::size_t i = 0; i < kKeyedPaletteEntries; ++i) {
    if (i < palette.size()) {
      const formats::Rgb& c = palette[i];
      f.add((std::uint64_t{c.r} << 16) | (std::uint64_t{c.g} << 8) | c.b);
    } else {
      // All bits set marks an entry the palette lacks, which no 24-bit colour can equal.
      f.add(~std::uint64_t{0});
    }
  }
  f.add_signed(scale);
  // A null profile adds no bytes.
  if (profile != nullptr) {
    for (const char ch : *profile) f.add(static_cast<std::uint8_t>(ch));
  }
  // The tail byte comes last. The drawing passes 1 for plain and mirrored sprites and 0 for hollow
  // ones.
  f.add(tail);
  return f.h;
}

}  // namespace vardoke::presentation
