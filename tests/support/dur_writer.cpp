/*
 * Always writes 40 records of four 6-byte slots, 960 bytes in all. Records past the given ones are
 * filled wholly with end markers.
 */
#include "support/dur_writer.h"

#include <stdexcept>

#include "support/byte_writer.h"

namespace vardoke::testkit {

std::vector<std::uint8_t> write_dur(const std::vector<std::vector<DurRun>>& records, DurEnd end) {
  if (records.size() > 40) throw std::invalid_argument("a DUR table has 40 records");
  ByteWriter w;
  for (std::size_t i = 0; i < 40; ++i) {
    const std::vector<DurRun> none;
    const auto& runs = i < records.size() ? records[i] : none;
    if (runs.size() > 4) throw std::invalid_argument("a DUR record has four slots");
    for (const DurRun& r : runs) {
      // Negative coordinates are stored as two's complement words.
      w.u16le(static_cast<std::uint16_t>(r.x)).u16le(static_cast<std::uint16_t>(r.y)).u16le(r.length);
    }
    for (std::size_t slot = runs.size(); slot < 4; ++slot) {
      if (end == DurEnd::MinusOne) {
        // 0xFFFF in the x word reads back as -1.
        w.u16le(0xFFFF).u16le(0).u16le(0);
      } else {
        w.zeros(6);
      }
    }
  }
  return w.take();
}

}  // namespace vardoke::testkit
