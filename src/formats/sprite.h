#pragma once
// A sprite of the original sprite sheets in its compact planar form. Rows are padded to whole bytes
// (rowbytes = (width + 7) / 8), leftmost pixel in the top bit, planes stored one after another.
//   kind 0: planes 0..3 give the colour index (plane 0 = bit 0), plane 4 the mask (1 = opaque)
//   kind 1: one plane (the sprite font); a set bit is an opaque pixel of colour 15
#include <cstdint>
#include <vector>

namespace vardoke::formats {

inline constexpr std::int32_t kSpriteColour = 0;
inline constexpr std::int32_t kSpriteFont = 1;

// A decoded pixel: low byte the colour index, high byte 1 when opaque; 0 is transparent.
inline constexpr std::uint16_t kOpaquePixel = 0x0100;

struct Sprite {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int32_t kind = kSpriteColour;
  std::vector<std::uint8_t> data;  // the planes; may be shorter than they need (reads as 0)

  // width * height pixels, top row first. Missing data decodes as transparent.
  std::vector<std::uint16_t> to_indexed() const;
  // One pixel of to_indexed, read straight from the planes (no allocation); x < width, y < height.
  std::uint16_t pixel_at(std::uint32_t x, std::uint32_t y) const;
};

// The pixels of one sprite row read straight from the planes, each byte column loaded once: the
// drawing's path, which allocates nothing. Columns may be read in any order.
class SpriteRowReader {
 public:
  SpriteRowReader(const Sprite& sprite, std::uint32_t y);
  // As to_indexed gives it; x < width.
  std::uint16_t at(std::uint32_t x);

 private:
  static constexpr std::size_t kPlanes = 5;
  const Sprite& sprite_;
  std::size_t planesize_;
  std::size_t row_start_;
  std::size_t cached_column_ = static_cast<std::size_t>(-1);
  std::uint8_t bytes_[kPlanes] = {};
};

}  // namespace vardoke::formats
