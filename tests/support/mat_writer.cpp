/*
 * Builds MAT sprite sheets as byte vectors for tests. A colour sprite becomes five bit planes,
 * which are the four colour bits and then the opacity mask, and those planes are optionally
 * ByteRun1-packed. A font sprite becomes one stored mask plane. Either kind of record is then
 * written by write_mat_records behind a big-endian sprite count.
 */
#include "support/mat_writer.h"

#include <stdexcept>

#include "support/byte_writer.h"
#include "support/byterun1_writer.h"

namespace vardoke::testkit {
namespace {

// Bit 8 of a pixel marks it opaque. It feeds the fifth plane of a colour record, or the only plane
// of a font record.
constexpr unsigned kMaskBit = 0x100;

// Sets column x's bit in byte `at`, most significant bit first: x = 10 gives 0x80 >> 2 = 0x20. The
// caller must already have added x / 8 into `at`.
void set_bit(std::vector<std::uint8_t>& plane_bytes, std::size_t at, std::size_t x) {
  plane_bytes[at] = static_cast<std::uint8_t>(plane_bytes[at] | (0x80u >> (x % 8)));
}

}  // namespace

std::vector<std::uint8_t> mat_sprite_planes(const MatSprite& s) {
  // Rows are padded to whole bytes: width 10 gives 2 bytes per row, so one plane is 2 * height
  // bytes.
  const std::size_t rowbytes = (s.width + 7u) / 8u;
  const std::size_t plane = rowbytes * s.height;
  std::vector<std::uint8_t> out(plane * 5, 0);
  for (std::size_t y = 0; y < s.height; ++y) {
    for (std::size_t x = 0; x < s.width; ++x) {
      const unsigned px = s.pixels[y * s.width + x];
      const std::size_t o = y * rowbytes + x / 8;
      for (unsigned k = 0; k < 4; ++k) {
        // Plane k holds colour bit k, so colour 5 sets bits in planes 0 and 2. Bits 4 to 7 are
        // ignored.
        if ((px >> k) & 1u) set_bit(out, k * plane + o, x);
      }
      if (px & kMaskBit) set_bit(out, 4 * plane + o, x);
    }
  }
  return out;
}

MatRecord mat_record(const MatSprite& s) {
  MatRecord r{s.width, s.height, 0, mat_sprite_planes(s)};
  if (s.packed) {
    // The packed bytes replace the planes. Only packed records get a nonzero packed_size; stored
    // ones keep 0.
    r.data = pack_byterun1(r.data);
    // The count must fit the u16 field, and an empty packed result is rejected too.
    if (r.data.empty() || r.data.size() > 0xFFFF) throw std::length_error("packed sprite size out of range");
    r.packed_size = static_cast<std::uint16_t>(r.data.size());
  }
  return r;
}

MatRecord mat_font_record(const MatSprite& s) {
  const std::size_t rowbytes = (s.width + 7u) / 8u;
  // Only bit 8 of each pixel is used, and packed_size stays 0.
  MatRecord r{s.width, s.height, 0, std::vector<std::uint8_t>(rowbytes * s.height, 0)};
  for (std::size_t y = 0; y < s.height; ++y) {
    for (std::size_t x = 0; x < s.width; ++x) {
      if (s.pixels[y * s.width + x] & kMaskBit) set_bit(r.data, y * rowbytes + x / 8, x);
    }
  }
  return r;
}

std::vector<std::uint8_t> write_mat_records(const std::vector<MatRecord>& records, int count) {
  ByteWriter w;
  // The default of -1 writes the real record count. A given count lets a sheet declare more or
  // fewer sprites than it holds.
  w.u16be(count < 0 ? static_cast<unsigned>(records.size()) : static_cast<unsigned>(count));
  // Records go out as given, with no check that the data length matches width and height.
  for (const MatRecord& r : records) w.u16be(r.width).u16be(r.height).u16be(r.packed_size).bytes(r.data);
  return w.take();
}

std::vector<std::uint8_t> write_mat(const std::vector<MatSprite>& sprites) {
  std::vector<MatRecord> records;
  for (const MatSprite& s : sprites) records.push_back(mat_record(s));
  return write_mat_records(records);
}

std::vector<std::uint8_t> write_font_mat(const std::vector<MatSprite>& glyphs) {
  std::vector<MatRecord> records;
  for (const MatSprite& g : glyphs) records.push_back(mat_font_record(g));
  return write_mat_records(records);
}

}  // namespace vardoke::testkit
