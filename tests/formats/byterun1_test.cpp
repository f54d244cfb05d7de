#include "formats/byterun1.h"

#include <random>

#include <gtest/gtest.h>

#include "support/byterun1_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteRun1, Vectors) {
  struct Row {
    Bytes in;
    std::size_t expected_size;
    Bytes out;
  };
  const Row rows[] = {
      {{0x02, 0x61, 0x62, 0x63}, 100, {0x61, 0x62, 0x63}},
      {{0xFE, 0x78}, 100, {0x78, 0x78, 0x78}},
      {{0x80}, 100, {}},
      {{0x00, 0x11, 0xFD}, 100, {0x11}},           // a run control at the very end gives nothing
      {{0xFE, 0x78}, 2, {0x78, 0x78}},             // a run cut at the expected size
      {{0x04, 1, 2}, 100, {1, 2}},                 // a literal group cut by the end of the input
      {{0x03, 1, 2, 3, 4, 0xFF, 9}, 3, {1, 2, 3}}, // a literal group cut at the expected size
      {{0x81, 5}, 200, Bytes(128, 5)},
      {{0x80, 0x00, 7, 0x80, 0xFF, 8}, 100, {7, 8, 8}},
      {{}, 10, {}},
      {{0xFE, 0x78}, 0, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(unpack_byterun1(row.in, row.expected_size), row.out);
}

TEST(ByteRun1, HugeExpectedSizeFromATinyStream) {
  EXPECT_EQ(unpack_byterun1(Bytes{0x81, 1}, std::size_t{1} << 40), Bytes(128, 1));
}

TEST(ByteRun1, RoundTripsRandomData) {
  std::mt19937 rng(5);
  for (std::size_t size : {1u, 2u, 3u, 127u, 128u, 129u, 300u, 4000u}) {
    for (unsigned alphabet : {1u, 2u, 256u}) {
      Bytes data(size);
      for (auto& b : data) b = static_cast<std::uint8_t>(rng() % alphabet);
      EXPECT_EQ(unpack_byterun1(testkit::pack_byterun1(data), size), data);
    }
  }
}

}  // namespace
}  // namespace vardoke::formats
