#pragma once
// Checked big-endian reads over a font file and the tables the font check looks at; shared by the
// outline and the kerning parts of the check.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vardoke::presentation::fontcheck {

// Big-endian reads that fail instead of reading outside the bytes.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
  bool has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= b_.size() && length <= b_.size() - offset;
  }
  // Each read checks its range once: the bytes are then read through the pointer, without the span's
  // own per-byte check, which cost the font check a compare per byte it reads.
  std::optional<std::uint8_t> u8(std::uint64_t at) const {
    if (!has(at, 1)) return std::nullopt;
    return b_.data()[at];
  }
  std::optional<std::uint16_t> u16(std::uint64_t at) const {
    if (!has(at, 2)) return std::nullopt;
    const std::uint8_t* p = b_.data() + at;
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
  }
  std::optional<std::uint32_t> u32(std::uint64_t at) const {
    if (!has(at, 4)) return std::nullopt;
    const std::uint8_t* p = b_.data() + at;
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
  }

 private:
  std::span<const std::uint8_t> b_;
};

struct Table {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool present = false;
};

struct Font {
  Table cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
  std::uint32_t num_glyphs = 0;
  std::uint32_t long_metrics = 0;
  bool long_loca = false;
  std::uint64_t index_map = 0;
  std::int32_t line_height = 0;  // hhea ascent - descent, above 0
};

// The glyf offset of a glyph, relative to the table, as loca gives it (checked by the caller).
inline std::uint64_t loca_entry(const Bytes& b, const Font& f, std::uint32_t glyph) {
  return f.long_loca ? *b.u32(f.loca.offset + 4ull * glyph) : 2ull * *b.u16(f.loca.offset + 2ull * glyph);
}

// Null when the outlines of these glyphs (the code points 0-255 in order, and the glyphs their
// composites name) lie inside the bytes, nest without cycles and give the rasteriser only shapes it
// can take (see the outline part); else the reason, one line without a line feed.
const char* check_outlines(const Bytes& b, const Font& f, const std::vector<std::uint32_t>& glyphs);

// Marks the tables the kerning check reads; returns whether every pair-adjustment structure the glyph
// library walks for these glyphs lies inside the bytes.
bool check_kerning(const Bytes& b, const Font& f, const std::vector<std::uint32_t>& glyphs);

}  // namespace vardoke::presentation::fontcheck
