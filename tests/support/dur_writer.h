#pragma once
// Writes DUR collision tables: 40 records of four 6-byte slots {i16le x, i16le y, u16le length}.
// Unused slots after a record's runs hold an end marker.
#include <cstdint>
#include <vector>

namespace vardoke::testkit {

struct DurRun {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t length = 0;
};

enum class DurEnd {
  MinusOne,  // x = -1 in the slot after the last run
  Zeros,     // an all-zero slot after the last run
};

// `records[i]` holds the runs of tile kind i (at most 4; missing records have none).
std::vector<std::uint8_t> write_dur(const std::vector<std::vector<DurRun>>& records, DurEnd end = DurEnd::MinusOne);

}  // namespace vardoke::testkit
