#pragma once
// MAT sprite sheets (big-endian): u16 sprite count, then per sprite u16 width, u16 height (1..2048),
// u16 packed size P and the sprite's planes. Ordinary sheets hold five planes, stored when P is 0, else
// P bytes of ByteRun1; the font sheet (CHARSET1) holds one stored plane and ignores P.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/sprite.h"

namespace vardoke::formats {

inline constexpr std::uint16_t kMatMaxSide = 2048;

// Reads the sprites of a sheet; `file_name` tells the font sheet apart. Never throws: a malformed
// record ends the sheet with the sprites read before it, and no bytes give no sprites.
std::vector<Sprite> parse_mat(std::span<const std::uint8_t> bytes, std::string_view file_name);

}  // namespace vardoke::formats
