/*
 * Unpacks LZSS streams that begin with a four-byte big-endian output size; the tests use hand-made
 * bytes, the test kit's token writer and both of its packers. Copies read from a 256-byte ring
 * that starts as zeros. Output stops at the declared size, and a stream that ends early leaves
 * zeros. A short header, a size over 16 MiB or more output than the stream can encode throws
 * LzssError.
 */
#include "formats/lzss.h"

#include <random>

#include <gtest/gtest.h>

#include "support/lzss_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::LzssPacking;
using testkit::LzssTokenWriter;
using testkit::pack_lzss;

// Turns a thrown LzssError into its message so that each error row compares one string; success
// gives "no error", and any other exception type is not caught here.
std::string lzss_message(const Bytes& stored) {
  try {
    unpack_lzss(stored);
  } catch (const LzssError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Lzss, WorkedExampleLiteralThenOverlappingCopy) {
  // A literal 0x61, then a copy of two bytes from distance 1 that repeats what it writes.
  EXPECT_EQ(unpack_lzss(Bytes{0, 0, 0, 3, 0x30, 0xC0, 0x00}), (Bytes{0x61, 0x61, 0x61}));
}

TEST(Lzss, CopyBeforeAnyOutputReadsTheZeroRing) {
  LzssTokenWriter w;
  // With nothing written yet, distance 256 reaches only the zeroed ring, so the copy gives five
  // zeros. The literal 7 and a copy from distance 1 then give 0,0,0,0,0,7,7,7,7.
  w.copy(5, 256);
  w.literal(7);
  w.copy(3, 1);
  EXPECT_EQ(unpack_lzss(w.finish(9)), (Bytes{0, 0, 0, 0, 0, 7, 7, 7, 7}));
}

TEST(Lzss, CopyStopsExactlyAtTheDeclaredSize) {
  LzssTokenWriter w;
  w.literal(1);
  w.literal(2);
  // The copy asks for five bytes but the header declares four, so after 1, 2 only 1, 2 are copied.
  w.copy(5, 2);
  EXPECT_EQ(unpack_lzss(w.finish(4)), (Bytes{1, 2, 1, 2}));
}

TEST(Lzss, RingWrapsAfter256Bytes) {
  LzssTokenWriter w;
  for (int i = 0; i < 300; ++i) w.literal(static_cast<std::uint8_t>(i));
  w.copy(4, 256);  // 256 back from position 300 is position 44
  const Bytes out = unpack_lzss(w.finish(304));
  // Literal i is written as i modulo 256, so position 44 holds 44 and the four copied bytes are 44
  // to 47.
  EXPECT_EQ(out[300], 44);
  EXPECT_EQ(out[303], 47);
}

TEST(Lzss, StreamEndingEarlyYieldsZeros) {
  LzssTokenWriter w;
  w.literal(9);
  EXPECT_EQ(unpack_lzss(w.finish(5)), (Bytes{9, 0, 0, 0, 0}));
  EXPECT_EQ(unpack_lzss(Bytes{0, 0, 0, 64}), Bytes(64, 0));  // within the bound for an empty stream
}

TEST(Lzss, Errors) {
  struct Row {
    Bytes stored;
    const char* message;
  };
  const Row rows[] = {
      {{}, "data too short to contain LZSS size header"},
      {{0, 0, 1}, "data too short to contain LZSS size header"},
      {{0x01, 0x00, 0x00, 0x01, 0, 0}, "LZSS header declares implausible output size"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "LZSS header declares implausible output size"},
      {{0, 0, 0, 65}, "LZSS header declares more output than the input can encode"},
      // 11 stream bytes may encode 11 * 40 / 11 + 64 = 104 bytes, not 105.
      {{0, 0, 0, 105, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "LZSS header declares more output than the input can encode"},
  };
  for (const Row& row : rows) EXPECT_EQ(lzss_message(row.stored), row.message);
  Bytes at_bound{0, 0, 0, 104};
  at_bound.resize(15, 0);
  EXPECT_EQ(unpack_lzss(at_bound).size(), 104u);
  // Exactly 16 MiB is plausible; the stream must be long enough to pass the second bound.
  Bytes big{0x01, 0x00, 0x00, 0x00};
  big.resize(4 + (16u << 20) * 11 / 40 + 1, 0);
  EXPECT_EQ(unpack_lzss(big).size(), 16u << 20);
}

TEST(Lzss, RoundTripsRandomDataWithBothPackers) {
  std::mt19937 rng(1234);
  // Sizes on either side of 256 make copies cross the ring's wrap. An alphabet of 1 gives long
  // runs, and 256 gives near-random bytes.
  for (std::size_t size : {0u, 1u, 2u, 5u, 17u, 255u, 256u, 257u, 1000u, 5000u}) {
    for (int alphabet : {1, 3, 256}) {
      Bytes data(size);
      for (auto& b : data) b = static_cast<std::uint8_t>(rng() % alphabet);
      for (LzssPacking packing : {LzssPacking::Literals, LzssPacking::Greedy}) {
        EXPECT_EQ(unpack_lzss(pack_lzss(data, packing)), data) << size << " " << alphabet;
      }
    }
  }
}

TEST(Lzss, GreedyPackerShrinksRepetitiveData) {
  const Bytes zeros(1000, 0);
  const Bytes packed = pack_lzss(zeros);
  EXPECT_LT(packed.size(), 300u);
  EXPECT_EQ(unpack_lzss(packed), zeros);
}

}  // namespace
}  // namespace vardoke::formats
