#pragma once
// Writes MAT sprite sheets (big-endian): u16 count, then per sprite u16 width, u16 height, u16 packed
// size and the planes: five (four colour bits, plane 0 lowest, then the opacity mask), stored or
// ByteRun1-packed; a font sheet holds one stored plane per sprite.
#include <cstdint>
#include <vector>

namespace vardoke::testkit {

// One raw record, written as given (for malformed sheets).
struct MatRecord {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t packed_size = 0;
  std::vector<std::uint8_t> data;
};

struct MatSprite {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // width * height pixels: bit 8 set = opaque, low four bits the colour. For a font sprite only
  // bit 8 counts.
  std::vector<std::uint16_t> pixels;
  bool packed = false;
};

// Five planes of row-byte-padded bits for a colour sprite.
std::vector<std::uint8_t> mat_sprite_planes(const MatSprite& sprite);
// The sprite as a record of an ordinary sheet (packed or stored as the sprite says).
MatRecord mat_record(const MatSprite& sprite);
// The sprite as a record of the font sheet: one plane, packed size 0.
MatRecord mat_font_record(const MatSprite& sprite);

// A sheet declaring `count` sprites (by default as many as there are records).
std::vector<std::uint8_t> write_mat_records(const std::vector<MatRecord>& records, int count = -1);
std::vector<std::uint8_t> write_mat(const std::vector<MatSprite>& sprites);
std::vector<std::uint8_t> write_font_mat(const std::vector<MatSprite>& glyphs);

}  // namespace vardoke::testkit
