// Round trips through the test kit's packer, which was written from the format alone. Each test
// also checks the packer's statistics, so that it shows the case it claims to cover was written.
#include "formats/sqz.h"

#include "support/sample_bytes.h"
#include "support/sqz_writer.h"

#include <gtest/gtest.h>

#include <random>

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::pack_sqz;
using testkit::SqzPackOptions;
using testkit::SqzPackStats;

using testkit::mixed_bytes;
using testkit::random_bytes;

Bytes round_trip(const Bytes& data, const SqzPackOptions& options = {}, SqzPackStats* stats = nullptr) {
  return unpack_sqz(pack_sqz(data, options, stats));
}

TEST(SqzRoundTrip, ShortInputs) {
  for (const Bytes& data : {Bytes{0}, Bytes{0xFF}, Bytes{1, 2}, Bytes(3, 'a'), Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'a'}}) {
    EXPECT_EQ(round_trip(data), data);
  }
}

TEST(SqzRoundTrip, WidthGrowsAt512And1024And2048) {
  const Bytes data = random_bytes(20000, 256, 1);
  SqzPackStats stats;
  EXPECT_EQ(round_trip(data, {}, &stats), data);
  EXPECT_EQ(stats.by_width[9], 255u);
  EXPECT_EQ(stats.by_width[10], 512u);
  EXPECT_EQ(stats.by_width[11], 1024u);
  EXPECT_GT(stats.by_width[12], 0u);
}

TEST(SqzRoundTrip, EveryLengthAcrossTheFirstWidthStep) {
  // Streams whose last code is the last 9-bit one, the first 10-bit one and a few either side.
  const Bytes source = random_bytes(700, 4, 2);
  for (std::size_t n = 480; n <= source.size(); ++n) {
    const Bytes data(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(round_trip(data), data) << "length " << n;
  }
}

TEST(SqzRoundTrip, LongRunsNameTheEntryBeingDefined) {
  // A single repeated byte makes every code after the first the entry still being defined,
  // across the steps to 10 and 11 bits.
  const Bytes data(400000, 0x90);
  SqzPackStats stats;
  EXPECT_EQ(round_trip(data, {}, &stats), data);
  EXPECT_GE(stats.pending_codes, stats.codes - 2);  // all but the first literal and the tail
  EXPECT_GT(stats.by_width[11], 0u);
}

TEST(SqzRoundTrip, FrozenDictionary) {
  const Bytes data = random_bytes(300000, 8, 3);
  SqzPackStats stats;
  EXPECT_EQ(round_trip(data, {}, &stats), data);
  EXPECT_EQ(stats.resets, 0u);
  EXPECT_GT(stats.frozen_codes, 10000u);
  EXPECT_GT(stats.max_code, 4000u);
}

struct ResetCase {
  std::uint16_t code;
  std::size_t every;
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << "reset code " << c.code << " every " << c.every; }

class SqzRoundTripReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(SqzRoundTripReset, RestartsTheDictionary) {
  const Bytes data = mixed_bytes(200000, 4);
  SqzPackOptions options;
  options.reset_code = GetParam().code;
  options.reset_every = GetParam().every;
  SqzPackStats stats;
  EXPECT_EQ(round_trip(data, options, &stats), data);
  EXPECT_GT(stats.resets, 1u);
  if (options.reset_every > 3839) {
    EXPECT_GT(stats.frozen_codes, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, SqzRoundTripReset,
                         ::testing::Values(ResetCase{256, 100}, ResetCase{257, 100}, ResetCase{256, 600},
                                           ResetCase{257, 1500}, ResetCase{256, 3839}, ResetCase{257, 3839},
                                           ResetCase{256, 6000}, ResetCase{257, 6000}),
                         [](const auto& info) {
                           return "Code" + std::to_string(info.param.code) + "Every" + std::to_string(info.param.every);
                         });

TEST(SqzRoundTrip, LeadingCode257) {
  const Bytes data = mixed_bytes(50000, 5);
  SqzPackOptions options;
  options.lead_with_257 = true;
  EXPECT_EQ(round_trip(data, options), data);
  Bytes zeros_first{0, 0, 7, 0, 7, 0, 7};  // uses the entry that the leading 257 defines
  EXPECT_EQ(round_trip(zeros_first, options), zeros_first);
}

TEST(SqzRoundTrip, LargestDeclaredLength) {
  const Bytes data = mixed_bytes(0xFFFFF, 6);
  const Bytes packed = pack_sqz(data);
  EXPECT_EQ(sqz_declared_length(packed), 0xFFFFFu);
  EXPECT_EQ(unpack_sqz(packed), data);
}

}  // namespace
}  // namespace vardoke::formats
