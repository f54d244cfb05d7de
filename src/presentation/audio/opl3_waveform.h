#pragma once
// The eight operator waveforms. A waveform turns a 10-bit phase and an attenuation into one signed
// sample between -4085 and 4084, through the log-sine and exponent tables only. Negative half-waves are
// one's complements: a silent slot on a negative half-wave gives -1, not 0.
#include <array>
#include <cstdint>

#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {

// (phase, attenuation) -> sample. Only bits 0..9 of the phase take part.
using Opl3Waveform = std::int16_t (*)(std::uint16_t phase, std::uint16_t attenuation);

// The waveforms by register value 0..7: sine, half sine, absolute sine, pulse sine, alternating sine,
// camel sine, square, logarithmic sawtooth.
extern const std::array<Opl3Waveform, 8> opl3_waveform;

// The linear value of a log-domain level: levels of 0xC00 and more give 0, level 0 gives 4084.
std::int16_t opl3_exponent_lookup(std::uint32_t level);

// The same as opl3_waveform[waveform & 7](phase, attenuation), through the table without a call by
// pointer.
std::int16_t opl3_wave(std::uint8_t waveform, std::uint16_t phase, std::uint16_t attenuation);

// Every waveform over one period: bits 0..12 of entry [waveform][phase & 0x3FF] are the log-domain
// level before attenuation, bit 15 is set where the waveform gives its one's-complement half. The
// sample is then one exponent lookup, the same for all eight waveforms.
inline constexpr std::uint16_t kOpl3WaveNegative = 0x8000;
using Opl3WaveRow = std::array<std::uint16_t, 1024>;
using Opl3WaveTable = std::array<Opl3WaveRow, 8>;
const Opl3WaveTable& opl3_wave_table();

// opl3_wave for the waveform whose row is given.
inline std::int16_t opl3_wave_from(const Opl3WaveRow& row, std::uint16_t phase, std::uint16_t attenuation) {
  const std::uint16_t entry = row[phase & 0x3FF];
  std::uint32_t level = (entry & 0x1FFFu) + std::uint32_t{attenuation} * 8;
  if (level > 0x1FFF) level = 0x1FFF;
  const auto value = static_cast<std::int16_t>((kOpl3Exponent[level & 0xFF] * 2) >> (level >> 8));
  const std::int16_t flip = (entry & kOpl3WaveNegative) != 0 ? std::int16_t{-1} : std::int16_t{0};
  return static_cast<std::int16_t>(value ^ flip);
}

// Whether the waveform gives its one's-complement (negative) half at `phase`: what a slot at full
// attenuation outputs is then -1 instead of 0.
inline bool opl3_wave_negative(std::uint8_t waveform, std::uint16_t phase) {
  switch (waveform & 7) {
    case 0:
    case 6:
    case 7: return (phase & 0x200) != 0;
    case 4: return (phase & 0x300) == 0x100;
    default: return false;
  }
}

}  // namespace vardoke::presentation
