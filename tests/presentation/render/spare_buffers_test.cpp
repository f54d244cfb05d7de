#include "presentation/render/spare_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vardoke::presentation {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

class SpareBuffers : public testing::Test {
 protected:
  void SetUp() override { clear_spare_buffers(); }
  void TearDown() override { clear_spare_buffers(); }

  static std::vector<std::uint8_t> filled(std::size_t bytes, std::uint8_t value) {
    return std::vector<std::uint8_t>(bytes, value);
  }
};

TEST_F(SpareBuffers, ANewBufferIsZeroedAndAKeptOneComesBackAsItWas) {
  const std::vector<std::uint8_t> fresh = take_spare_buffer(3 * kMiB);
  ASSERT_EQ(fresh.size(), 3 * kMiB);
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b == 0; }));
  std::vector<std::uint8_t> given = filled(3 * kMiB, 7);
  const std::uint8_t* storage = given.data();
  give_spare_buffer(given);
  EXPECT_TRUE(given.empty());
  EXPECT_EQ(spare_buffer_count(), 1u);
  // A smaller request reuses the storage: no new memory, the bytes as they were.
  const std::vector<std::uint8_t> again = take_spare_buffer(2 * kMiB);
  EXPECT_EQ(again.data(), storage);
  EXPECT_EQ(again.size(), 2 * kMiB);
  EXPECT_EQ(again[12345], 7);
  EXPECT_EQ(spare_buffer_count(), 0u);
}

TEST_F(SpareBuffers, TheSmallestThatFitsIsTakenAndSmallOrSurplusBuffersAreNotKept) {
  struct Given {
    std::size_t bytes;
    std::size_t kept_after;
  };
  const Given given[] = {
      {8 * kMiB, 1},
      {2 * kMiB, 2},
      {kMiB - 1, 2},                   // too small to be worth keeping
      {kSpareBufferMaxBytes, 2},       // beyond the limit with the others
      {4 * kMiB, 3},
  };
  for (const Given& g : given) {
    std::vector<std::uint8_t> b = filled(g.bytes, static_cast<std::uint8_t>(g.bytes >> 20));
    give_spare_buffer(b);
    EXPECT_EQ(spare_buffer_count(), g.kept_after) << g.bytes;
  }
  EXPECT_EQ(take_spare_buffer(3 * kMiB)[0], 4);  // the 4 MiB one, not the 8 MiB one
  EXPECT_EQ(take_spare_buffer(1 * kMiB)[0], 2);
  EXPECT_EQ(take_spare_buffer(5 * kMiB)[0], 8);
  EXPECT_EQ(spare_buffer_bytes(), 0u);
}

TEST_F(SpareBuffers, StockingTouchesAStepAtATimeUntilEnoughBuffersHoldTheSize) {
  int steps = 0;
  while (stock_spare_buffers(2 * kMiB, 2, kMiB / 2)) ++steps;
  EXPECT_EQ(steps, 8);  // two buffers of four half-megabyte steps each
  EXPECT_EQ(spare_buffer_count(), 2u);
  // A bigger kept buffer counts for a smaller size.
  EXPECT_FALSE(stock_spare_buffers(kMiB, 2, kMiB));
  EXPECT_FALSE(stock_spare_buffers(kMiB / 2, 5, kMiB));  // too small to keep
  EXPECT_FALSE(stock_spare_buffers(kSpareBufferMaxBytes, 1, kMiB));  // beyond the limit
}

TEST_F(SpareBuffers, ABorrowedBufferGoesBackWhenTheScopeEnds) {
  {
    std::vector<std::uint8_t> b = take_spare_buffer(2 * kMiB);
    const SpareBufferReturn back(b);
    b[0] = 9;
  }
  EXPECT_EQ(spare_buffer_count(), 1u);
  EXPECT_EQ(take_spare_buffer(2 * kMiB)[0], 9);
}

}  // namespace
}  // namespace vardoke::presentation
