/*
 * Converts unsigned 8-bit mono samples to signed 16-bit mono at another rate. The sinc path builds
 * each output sample as a weighted sum of the inputs around its source position and divides by the
 * weight sum. It clamps indices past either end to the first or last sample. It hands downsampling
 * to the linear path, which blends two neighbours at a fixed-point position.
 */
#include "presentation/audio/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vardoke::presentation {
namespace {

// Taps reach from 15 samples before the floor of the source position to 16 after it, and any at
// distance 16 or more are skipped.
constexpr int kHalfTaps = 16;

// 128 maps to 0, 0 to -32768 and 255 to 32512.
double centred(std::uint8_t sample) { return (static_cast<int>(sample) - 128) * 256.0; }

}  // namespace

std::vector<std::int16_t> resample_u8_sinc(const std::vector<std::uint8_t>& samples, int sr, int tr) {
  if (samples.empty() || sr <= 0 || tr <= 0) return {};
  if (tr < sr) return resample_u8_linear(samples, sr, tr);
  const auto count = static_cast<std::int64_t>(samples.size());
  // The length truncates: 11025 samples taken from 11025 Hz to 44100 Hz give 44100 outputs.
  const std::int64_t n = std::int64_t{tr} * count / sr;  // 64 bits: long recordings at high rates
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  constexpr double pi = std::numbers::pi;
  for (std::int64_t i = 0; i < n; ++i) {
    // The source position: for i = 3, sr = 11025 and tr = 44100, h is 0.75 and c is 0.
    const double h = static_cast<double>(i) * sr / tr;
    const auto c = static_cast<std::int64_t>(h);
    double sum = 0;
    double weights = 0;
    for (std::int64_t j = c - (kHalfTaps - 1); j <= c + kHalfTaps; ++j) {
      const double x = h - static_cast<double>(j);
      const double ax = std::fabs(x);
      if (ax >= kHalfTaps) continue;
      const double sinc = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
      const double window = 0.42 + 0.5 * std::cos(pi * ax / kHalfTaps) + 0.08 * std::cos(2 * pi * ax / kHalfTaps);
      const double u = sinc * window;
      sum += centred(samples[static_cast<std::size_t>(std::clamp<std::int64_t>(j, 0, count - 1))]) * u;
      weights += u;
    }
    // Dividing by the weight sum keeps a constant input constant, even where clamped edge taps or
    // the window make the weights sum to something other than 1.
    const double value = weights == 0 ? 0.0 : std::clamp(sum / weights, -32768.0, 32767.0);
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::nearbyint(value));  // ties to even
  }
  return out;
}

std::vector<std::int16_t> resample_u8_linear(const std::vector<std::uint8_t>& samples, int sr, int tr) {
  if (samples.empty() || sr <= 0 || tr <= 0) return {};
  const auto count = static_cast<std::uint64_t>(samples.size());
  const std::uint64_t n = count * static_cast<std::uint64_t>(tr) / static_cast<std::uint64_t>(sr);
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  for (std::uint64_t i = 0; i < n; ++i) {
    // The 32.32 position (sr * i << 32) / tr, split into its whole and fractional parts so that it
    // cannot overflow for long recordings: the whole part indexes the input, the fraction weighs it.
    const std::uint64_t scaled = static_cast<std::uint64_t>(sr) * i;
    const std::uint64_t whole = scaled / static_cast<std::uint64_t>(tr);
    // The remainder is below tr, which is under 2^31, so shifting it left by 32 stays below 2^63.
    const std::uint64_t fraction = ((scaled % static_cast<std::uint64_t>(tr)) << 32) / static_cast<std::uint64_t>(tr);
    // Both indices clamp to the last sample, so output past the end repeats it instead of reading
    // beyond the vector.
    const std::uint64_t k = std::min(count - 1, whole);
    const std::uint64_t k1 = std::min(count - 1, k + 1);
    // Keeps the top 15 bits of the fraction: a half step (2^31) gives f = 16384.
    const auto f = static_cast<std::int32_t>((fraction >> 17) & 0x7FFF);
    const std::int32_t a = (static_cast<std::int32_t>(samples[k]) - 128) * 256;
    const std::int32_t b = (static_cast<std::int32_t>(samples[k1]) - 128) * 256;
    // The product fits in 32 bits, because 65280 * 32767 is below 2^31. The shift rounds the step
    // toward negative infinity.
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(a + (((b - a) * f) >> 15));
  }
  return out;
}

}  // namespace vardoke::presentation
