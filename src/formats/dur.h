#pragma once
// DUR tables: for each of 40 tile kinds, up to four horizontal solid runs relative to the tile. 960
// bytes, 40 records of four 6-byte slots {i16le a (x offset), i16le b (y offset), u16le c (length)};
// a slot with a = -1, or with a, b and c all 0, ends its record.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace vardoke::formats {

class DurError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kDurRecords = 40;
inline constexpr std::size_t kDurSize = 960;

struct DurTriple {
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::uint16_t c = 0;

  friend bool operator==(const DurTriple&, const DurTriple&) = default;
};

struct DurRecord {
  std::int32_t index = 0;          // the tile kind, 0..39
  std::vector<DurTriple> triples;  // 0 to 4
};

// Exactly 40 records in order. Throws DurError "DUR table must be exactly 960 bytes".
std::vector<DurRecord> parse_dur(std::span<const std::uint8_t> bytes);

}  // namespace vardoke::formats
