#pragma once
// Resamplers for the digital effects: unsigned 8-bit mono recordings to signed 16-bit mono at the
// device rate. They run once per audio setup, never in the mixer.
#include <cstdint>
#include <vector>

namespace vardoke::presentation {

// Windowed sinc (32 taps, Blackman window) for upsampling; a lower target rate goes to the linear one.
// Empty for no samples or a rate that is not positive.
[[nodiscard]] std::vector<std::int16_t> resample_u8_sinc(const std::vector<std::uint8_t>& samples, int source_rate,
                                                         int target_rate);
// Linear interpolation on a 32.32 fixed-point position. Empty for no samples or a bad rate.
[[nodiscard]] std::vector<std::int16_t> resample_u8_linear(const std::vector<std::uint8_t>& samples,
                                                           int source_rate, int target_rate);

}  // namespace vardoke::presentation
