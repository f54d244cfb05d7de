#include "formats/pc1.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "formats/byte_reader.h"
#include "formats/byterun1.h"

namespace vardoke::formats {
namespace {

constexpr std::size_t kFormHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kMinBmhdLength = 20;
constexpr std::size_t kMinBmhdPresent = 11;
constexpr unsigned kMaxPlanes = 8;
constexpr std::uint8_t kByteRun1 = 1;

bool has_tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Header {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  unsigned planes = 0;
  std::uint8_t compression = 0;
};

// The bitplane bytes the body holds: rows of (plane 0 .. plane n-1) row-bytes each, at most `size`
// bytes. What the body lacks is not filled in: the decoder reads missing bytes as 0.
std::vector<std::uint8_t> read_bitmap(std::span<const std::uint8_t> body, const Header& h, std::size_t size) {
  if (h.compression == kByteRun1) return unpack_byterun1(body, size);
  const auto present = body.first(std::min(size, body.size()));
  return {present.begin(), present.end()};
}

// A plane byte spread over eight pixels, one bit each, leftmost pixel (the top bit) in the first
// byte in memory: each plane byte is then ORed into eight pixels at once.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    std::array<std::uint8_t, 8> pixels{};
    for (unsigned i = 0; i < 8; ++i) pixels[i] = static_cast<std::uint8_t>((b >> (7 - i)) & 1u);
    table[b] = std::bit_cast<std::uint64_t>(pixels);
  }
  return table;
}();

// ORs one row's planes into its colour indices. `present` is how many of the row's plane bytes the
// bitmap holds; the missing ones read as 0, so they leave the pixels as they are.
void decode_row(const std::uint8_t* planes, std::size_t present, const Header& h, std::size_t rowbytes, std::uint8_t* row) {
  const std::size_t whole_columns = h.width / 8u;
  for (unsigned k = 0; k < h.planes && k * rowbytes < present; ++k) {
    const std::uint8_t* plane = planes + k * rowbytes;
    const std::size_t columns = std::min(rowbytes, present - k * rowbytes);
    const std::size_t whole = std::min(columns, whole_columns);
    for (std::size_t c = 0; c < whole; ++c) {
      std::uint64_t eight;
      std::memcpy(&eight, row + 8 * c, 8);
      eight |= kSpreadBits[plane[c]] << k;
      std::memcpy(row + 8 * c, &eight, 8);
    }
    if (whole < columns) {  // the row's last byte, partly past its right edge
      const std::size_t x = 8 * whole;
      std::uint64_t eight = 0;
      std::memcpy(&eight, row + x, h.width - x);
      eight |= kSpreadBits[plane[whole]] << k;
      std::memcpy(row + x, &eight, h.width - x);
    }
  }
}

}  // namespace

std::uint8_t pc1_component(std::uint8_t stored) {
  const unsigned six = stored >> 2;
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}

Pc1Image parse_pc1(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFormHeaderSize || !has_tag(bytes, 0, "FORM")) throw Pc1Error("not an IFF file");
  if (!has_tag(bytes, 8, "ILBM")) throw Pc1Error("expected ILBM subtype");

  std::optional<Header> header;
  std::vector<Rgb> palette;
  std::optional<std::span<const std::uint8_t>> body;

  // Stepped in 64 bits so a length near 2^32 cannot wrap back to an earlier chunk.
  std::uint64_t pos = kFormHeaderSize;
  while (pos <= bytes.size() && bytes.size() - pos >= kChunkHeaderSize) {
    const std::size_t at = static_cast<std::size_t>(pos);
    const std::uint32_t length = load_u32be(bytes, at + 4);
    const auto data = clamped_slice(bytes, pos + kChunkHeaderSize, length);
    if (has_tag(bytes, at, "BMHD")) {
      if (length < kMinBmhdLength || data.size() < kMinBmhdPresent) throw Pc1Error("BMHD too small or truncated");
      header = Header{load_u16be(data, 0), load_u16be(data, 2), data[8], data[10]};
    } else if (has_tag(bytes, at, "CMAP")) {
      palette.clear();
      for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        palette.push_back({pc1_component(data[i]), pc1_component(data[i + 1]), pc1_component(data[i + 2])});
      }
    } else if (has_tag(bytes, at, "BODY")) {
      body = data;
    }
    pos += kChunkHeaderSize + static_cast<std::uint64_t>(length) + (length & 1u);
  }

  if (palette.empty()) throw Pc1Error("no CMAP chunk");
  if (!body) throw Pc1Error("no BODY chunk");
  const Header h = header.value_or(Header{});
  if (h.width == 0 || h.height == 0 || h.planes == 0) throw Pc1Error("BMHD missing or incomplete");
  if (h.planes > kMaxPlanes) throw Pc1Error("too many bitplanes");
  const std::uint64_t pixel_count = static_cast<std::uint64_t>(h.width) * h.height;
  if (pixel_count > kPc1MaxPixels) throw Pc1Error("image dimensions too large");

  const std::size_t rowbytes = (h.width + 7u) / 8u;
  const std::size_t stride = rowbytes * h.planes;
  const std::vector<std::uint8_t> bitmap = read_bitmap(*body, h, stride * h.height);

  Pc1Image image;
  image.width = h.width;
  image.height = h.height;
  image.palette = std::move(palette);
  image.pixels.assign(static_cast<std::size_t>(pixel_count), 0);
  // Rows past the end of the bitmap stay 0.
  for (std::size_t y = 0; y < h.height && y * stride < bitmap.size(); ++y) {
    decode_row(bitmap.data() + y * stride, std::min(stride, bitmap.size() - y * stride), h, rowbytes,
               image.pixels.data() + y * h.width);
  }
  return image;
}

}  // namespace vardoke::formats
