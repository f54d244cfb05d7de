/*
 * Splits the fixed 960-byte table into 40 records, reading each record's four 6-byte slots in
 * order until a terminator slot.
 */
#include "formats/dur.h"

#include "formats/byte_reader.h"

namespace vardoke::formats {
namespace {

constexpr std::size_t kRecordSize = 24;
constexpr std::size_t kSlotSize = 6;
constexpr std::size_t kSlots = 4;

}  // namespace

std::vector<DurRecord> parse_dur(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kDurSize) throw DurError("DUR table must be exactly 960 bytes");
  std::vector<DurRecord> records(kDurRecords);
  for (std::size_t i = 0; i < kDurRecords; ++i) {
    records[i].index = static_cast<std::int32_t>(i);
    for (std::size_t j = 0; j < kSlots; ++j) {
      // Slot 2 of record 3 starts at 24 * 3 + 6 * 2 = 84; 0xFFFF stored in a or b reads as -1.
      const std::size_t at = kRecordSize * i + kSlotSize * j;
      const DurTriple t{static_cast<std::int16_t>(load_u16le(bytes, at)),
                        static_cast<std::int16_t>(load_u16le(bytes, at + 2)), load_u16le(bytes, at + 4)};
      // Slots after a terminator are never read, even when they hold data.
      if (t.a == -1 || (t.a == 0 && t.b == 0 && t.c == 0)) break;
      records[i].triples.push_back(t);
    }
  }
  return records;
}

}  // namespace vardoke::formats
