#pragma once
// Keeps the mix of music and effects inside 16 bits. Where a sum would clip, the gain of both
// channels drops at once to just fit and then recovers over about a tenth of a second, so a loud hit
// over loud music ducks the mix for a moment instead of squaring its waves off.
#include <cstdint>

namespace vardoke::presentation {

class PeakLimiter {
 public:
  // The recovery is timed in frames of this rate.
  void set_rate(int rate);
  // Writes `frames` interleaved stereo frames of `in` to `out`, within 16 bits.
  // At full gain samples that fit pass unchanged.
  void run(const std::int32_t* in, std::int16_t* out, int frames);
  float gain() const { return gain_; }

 private:
  float gain_ = 1.0f;
  float release_ = 0.0f;  // the share of the distance to full gain won back per frame
};

}  // namespace vardoke::presentation
