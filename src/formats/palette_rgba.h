#pragma once
// Palette indices to RGBA8: the one conversion the pictures, the HUD and the boss rules share.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/rgb.h"

namespace vardoke::formats {

// One 320x200 picture: no caller converts more than this in one call.
inline constexpr std::size_t kMaxIndexedPixels = 64000;

// Writes one opaque RGBA pixel per index into out (4 bytes each): the palette entry of the index, or
// opaque black for an index the palette lacks. Writes min(indices, 64000, out.size() / 4) pixels and
// returns that count, so a short buffer is never overrun.
std::size_t indexed_to_rgba(std::span<const std::uint8_t> indices, std::span<const Rgb> palette,
                            std::span<std::uint8_t> out);

}  // namespace vardoke::formats
