// The mix limiter: what fits passes exactly, a sum over full scale ducks both channels at once and
// the gain comes back within a fraction of a second.
#include "presentation/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vardoke::presentation {
namespace {

constexpr int kRate = 48000;

std::vector<std::int16_t> limit(PeakLimiter& limiter, const std::vector<std::int32_t>& in) {
  std::vector<std::int16_t> out(in.size());
  limiter.run(in.data(), out.data(), static_cast<int>(in.size() / 2));
  return out;
}

TEST(PeakLimiter, PassesWhatFitsAndDucksBothChannelsForWhatDoesNot) {
  PeakLimiter limiter;
  limiter.set_rate(kRate);
  const std::vector<std::int32_t> fits = {0, 1, -1, 32767, -32768, 1001, -20000, 20000};
  EXPECT_EQ(limit(limiter, fits), std::vector<std::int16_t>(fits.begin(), fits.end()));
  EXPECT_EQ(limiter.gain(), 1.0f);

  // A hit over loud music: the left sum would clip; both channels take the same gain.
  const std::vector<std::int16_t> hit = limit(limiter, {60000, 30000, 1000, -1000});
  EXPECT_EQ(hit[0], 32767);
  EXPECT_NEAR(hit[1], 16384, 1);
  EXPECT_LT(std::abs(hit[2]), 1000);  // still ducked on the next frame
  EXPECT_LT(limiter.gain(), 1.0f);
}

TEST(PeakLimiter, NoSampleLeavesSixteenBitsAndTheGainRecovers) {
  PeakLimiter limiter;
  limiter.set_rate(kRate);
  std::vector<std::int32_t> loud(2 * kRate / 10);
  for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = (i % 7 < 3 ? 1 : -1) * static_cast<std::int32_t>(20000 + (i * 7919) % 70000);
  for (const std::int16_t s : limit(limiter, loud)) {
    EXPECT_LE(s, 32767);
    EXPECT_GE(s, -32768);
  }
  // A second of quiet brings full gain back, and with it exact samples.
  limit(limiter, std::vector<std::int32_t>(2 * kRate, 0));
  EXPECT_EQ(limiter.gain(), 1.0f);
  EXPECT_EQ(limit(limiter, {1001, -1001}), (std::vector<std::int16_t>{1001, -1001}));
}

}  // namespace
}  // namespace vardoke::presentation
