/*
 * Walks a sprite sheet's records in order, each starting where the previous one ended, and turns
 * each into a planar Sprite. The font sheet holds one stored plane per record; the other sheets
 * hold five planes, either stored or unpacked from ByteRun1. Reading stops quietly at the first
 * record that is truncated or has a side of 0 or over 2048.
 */
#include "formats/mat.h"

#include <string>

#include "core/ascii_case.h"
#include "formats/byte_reader.h"
#include "formats/byterun1.h"

namespace vardoke::formats {
namespace {

constexpr std::size_t kRecordHeaderSize = 6;
constexpr std::size_t kSheetPlanes = 5;

bool is_font_sheet(std::string_view file_name) {
  // A name shorter than eight characters cannot contain CHARSET1.
  if (file_name.size() < 8) return false;
  return core::ascii_upper(file_name).find("CHARSET1") != std::string::npos;
}

}  // namespace

std::vector<Sprite> parse_mat(std::span<const std::uint8_t> bytes, std::string_view file_name) {
  std::vector<Sprite> sprites;
  if (bytes.size() < 2) return sprites;
  const bool font = is_font_sheet(file_name);
  const std::uint16_t count = load_u16be(bytes, 0);

  // The offset is kept in 64 bits; the first check in the loop also stops an offset already past
  // the end.
  std::uint64_t m = 2;
  std::uint64_t decoded = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (m > bytes.size() || bytes.size() - m < kRecordHeaderSize) break;
    const std::size_t at = static_cast<std::size_t>(m);
    Sprite sprite;
    sprite.width = load_u16be(bytes, at);
    sprite.height = load_u16be(bytes, at + 2);
    if (sprite.width == 0 || sprite.height == 0 || sprite.width > kMatMaxSide || sprite.height > kMatMaxSide) break;
    const std::uint16_t packed_size = load_u16be(bytes, at + 4);
    // A 20 x 3 sprite has rows of (20 + 7) / 8 = 3 bytes, so a plane of 9 bytes and five planes of
    // 45.
    const std::uint64_t planesize = static_cast<std::uint64_t>((sprite.width + 7u) / 8u) * sprite.height;
    const std::uint64_t data_at = m + kRecordHeaderSize;

    if (font) {
      const auto plane = clamped_slice(bytes, data_at, planesize);
      sprite.kind = kSpriteFont;
      sprite.data.assign(plane.begin(), plane.end());
      // The offset advances by the full plane size, whatever the slice held.
      m = data_at + planesize;
    } else if (packed_size != 0) {
      const auto packed = clamped_slice(bytes, data_at, packed_size);
      sprite.kind = kSpriteColour;
      sprite.data = unpack_byterun1(packed, static_cast<std::size_t>(kSheetPlanes * planesize));
      m = data_at + packed_size;
    } else {
      const auto planes = clamped_slice(bytes, data_at, kSheetPlanes * planesize);
      sprite.kind = kSpriteColour;
      sprite.data.assign(planes.begin(), planes.end());
      m = data_at + kSheetPlanes * planesize;
    }
    decoded += sprite.data.size();
    // The total is checked after each record, so a sheet of many large run-length records fails
    // before all of them are decoded.
    if (decoded > kMatSheetBudget) throw MatError("sprite sheet too large");
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace vardoke::formats
