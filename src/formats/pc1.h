#pragma once
// PC1 pictures: IFF ILBM ("FORM" ... "ILBM", big-endian) with BMHD, CMAP and BODY chunks. Unlike
// common ILBM files the body rows are padded to whole bytes, not 16-bit words: each row holds, for
// plane 0 to plane n-1, (width + 7) / 8 bytes; the leftmost pixel is the top bit; plane 0 is bit 0 of
// the colour index. CMAP components carry six significant bits.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "formats/rgb.h"

namespace vardoke::formats {

class Pc1Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Pc1Image {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<Rgb> palette;          // CMAP order
  std::vector<std::uint8_t> pixels;  // width * height colour indices, top row first
};

// Largest picture accepted, in pixels: the game's pictures are 320 x 200, and every pixel of a
// declared size is allocated whatever the body holds.
inline constexpr std::uint64_t kPc1MaxPixels = 1024 * 1024;

// Decodes a picture. Throws Pc1Error for a file that is not a usable ILBM; a short or corrupt body
// decodes with the missing bits as 0.
Pc1Image parse_pc1(std::span<const std::uint8_t> bytes);

// The 8-bit value the game shows for a CMAP component: its top six bits scaled to 0..255, rounded.
std::uint8_t pc1_component(std::uint8_t stored);

}  // namespace vardoke::formats
