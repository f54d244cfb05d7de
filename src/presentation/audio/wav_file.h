#pragma once
// The one WAV writer: RIFF/WAVE, PCM, 2 channels, 16-bit little-endian, interleaved left/right.
#include <cstdint>
#include <span>
#include <string>

namespace vardoke::presentation {

// The data chunk's 32-bit size field limits a file to this many bytes of samples (whole frames).
inline constexpr std::uint64_t kWavMaxDataBytes = (0xFFFFFFFFull - 36) / 4 * 4;

// Writes the samples as a 44-byte header and the data. False when the rate is not positive, the data
// would not fit the size fields, the file cannot be opened or a write falls short.
[[nodiscard]] bool write_wav(const std::string& path, std::span<const std::int16_t> samples, int rate);

}  // namespace vardoke::presentation
