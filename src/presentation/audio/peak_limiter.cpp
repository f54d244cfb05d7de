#include "presentation/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vardoke::presentation {
namespace {

constexpr double kReleaseSeconds = 0.1;
constexpr float kFullScale = 32767.0f;
// A sum is over full scale past this: -32768 alone still fits.
constexpr float kClipAbove = 32768.0f;
// Closer to full gain than this counts as full gain: samples that fit pass exactly again.
constexpr float kFullGainSnap = 1e-3f;

std::int16_t scaled(std::int32_t sample, float gain) {
  const float v = std::clamp(static_cast<float>(sample) * gain, -kClipAbove, kFullScale);
  return static_cast<std::int16_t>(std::lround(v));
}

}  // namespace

void PeakLimiter::set_rate(int rate) {
  release_ = rate > 0 ? static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate))) : 1.0f;
}

void PeakLimiter::run(const std::int32_t* in, std::int16_t* out, int frames) {
  for (int f = 0; f < frames; ++f) {
    const std::int32_t left = in[2 * f];
    const std::int32_t right = in[2 * f + 1];
    const std::int32_t peak = std::max(std::abs(left), std::abs(right));
    if (gain_ < 1.0f) {
      gain_ += (1.0f - gain_) * release_;
      if (1.0f - gain_ < kFullGainSnap) gain_ = 1.0f;
    }
    if (static_cast<float>(peak) * gain_ > kClipAbove) gain_ = kFullScale / static_cast<float>(peak);
    if (gain_ >= 1.0f) {
      out[2 * f] = static_cast<std::int16_t>(std::clamp<std::int32_t>(left, -32768, 32767));
      out[2 * f + 1] = static_cast<std::int16_t>(std::clamp<std::int32_t>(right, -32768, 32767));
    } else {
      out[2 * f] = scaled(left, gain_);
      out[2 * f + 1] = scaled(right, gain_);
    }
  }
}

}  // namespace vardoke::presentation
