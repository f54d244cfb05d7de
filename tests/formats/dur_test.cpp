/*
 * Tests parse_dur on fixed 960-byte tables of 40 records of 24 bytes each. Each record holds four
 * 6-byte slots of 16-bit little-endian x, y and length. A slot starting FF FF, or a slot that is
 * all zero, ends its record.
 */
#include "formats/dur.h"

#include <gtest/gtest.h>

#include "support/byte_writer.h"
#include "support/dur_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::DurEnd;
using testkit::DurRun;
using testkit::write_dur;

TEST(Dur, RoundTripsRunsWithEitherEndMarker) {
  std::vector<std::vector<DurRun>> runs(40);
  runs[0] = {{0, 0, 5}};  // all-zero offsets with a length is a run, not an end
  runs[1] = {{-3, 7, 16}, {2, -1, 1}};
  // Four runs fill every slot, so no end marker fits. The length 65535 is read unsigned, while the
  // offsets are signed.
  runs[39] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-2, -2, 65535}};
  for (DurEnd end : {DurEnd::MinusOne, DurEnd::Zeros}) {
    const auto records = parse_dur(write_dur(runs, end));
    ASSERT_EQ(records.size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
      EXPECT_EQ(records[i].index, static_cast<int>(i));
      ASSERT_EQ(records[i].triples.size(), runs[i].size()) << i;
      for (std::size_t j = 0; j < runs[i].size(); ++j) {
        EXPECT_EQ(records[i].triples[j], (DurTriple{runs[i][j].x, runs[i][j].y, runs[i][j].length}));
      }
    }
  }
}

TEST(Dur, RecordEnds) {
  Bytes table = write_dur({});
  // Record 2: the first slot starts FF FF: no triples, whatever follows.
  testkit::ByteWriter rec;
  rec.u16le(0xFFFF).u16le(1).u16le(1).u16le(1).u16le(1).u16le(1).zeros(12);
  Bytes r = rec.take();
  // Record 2 starts at 2 × 24 = 48 bytes, and record 3 at 72.
  std::copy(r.begin(), r.end(), table.begin() + 48);
  // Record 3: third slot all zero, fourth slot a run: two triples.
  testkit::ByteWriter rec3;
  // The fourth slot is a valid run, but the all-zero third slot ends the record first, so only two
  // triples count.
  rec3.u16le(1).u16le(1).u16le(1).u16le(2).u16le(2).u16le(2).zeros(6).u16le(4).u16le(4).u16le(4);
  r = rec3.take();
  std::copy(r.begin(), r.end(), table.begin() + 72);
  const auto records = parse_dur(table);
  EXPECT_TRUE(records[2].triples.empty());
  EXPECT_EQ(records[3].triples.size(), 2u);
}

// Any size other than exactly 960 is rejected, even a whole number of records.
TEST(Dur, WrongSizes) {
  for (std::size_t size : {0u, 959u, 961u, 1920u}) {
    try {
      parse_dur(Bytes(size, 0));
      FAIL() << size;
    } catch (const DurError& e) {
      EXPECT_STREQ(e.what(), "DUR table must be exactly 960 bytes");
    }
  }
}

}  // namespace
}  // namespace vardoke::formats
