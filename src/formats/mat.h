#pragma once
// MAT sprite sheets (big-endian): u16 sprite count, then per sprite u16 width, u16 height (1..2048),
// u16 packed size P and the sprite's planes. Ordinary sheets hold five planes, stored when P is 0, else
// P bytes of ByteRun1; the font sheet (CHARSET1) holds one stored plane and ignores P.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "formats/sprite.h"

namespace vardoke::formats {

inline constexpr std::uint16_t kMatMaxSide = 2048;
// Planar bytes one sheet may decode to. The game's sheets hold tens of kilobytes; a few kilobytes of
// run-length records decode to megabytes each, so the sum is bounded after every record (one record
// decodes to 5 x 256 x 2048 bytes at most, within the budget).
inline constexpr std::uint64_t kMatSheetBudget = 4u * 1024u * 1024u;

class MatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the sprites of a sheet; `file_name` tells the font sheet apart. A malformed record ends the
// sheet with the sprites read before it, and no bytes give no sprites; the only error is a sheet whose
// records would decode to more than kMatSheetBudget bytes (MatError "sprite sheet too large").
std::vector<Sprite> parse_mat(std::span<const std::uint8_t> bytes, std::string_view file_name);

}  // namespace vardoke::formats
