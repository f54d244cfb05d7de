#include "presentation/audio/opl3_waveform.h"

#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {

namespace {

// Base level of a silenced part of a wave: far beyond the exponent's audible range.
constexpr std::uint32_t kSilentBase = 0x1000;

std::uint32_t sine_base(std::uint16_t p) {
  return (p & 0x100) != 0 ? kOpl3LogSine[0xFF - (p & 0xFF)] : kOpl3LogSine[p & 0xFF];
}

std::uint32_t alternating_base(std::uint16_t p) {
  if ((p & 0x200) != 0) return kSilentBase;
  return (p & 0x80) != 0 ? kOpl3LogSine[2 * ((p ^ 0xFF) & 0x7F)] : kOpl3LogSine[2 * (p & 0x7F)];
}

// The log-domain level of a waveform at a phase before attenuation: sine, half sine, absolute sine,
// pulse sine, alternating sine, camel sine, square, logarithmic sawtooth.
std::uint32_t wave_base(std::uint8_t waveform, std::uint16_t p) {
  const bool high = (p & 0x200) != 0;
  switch (waveform & 7) {
    case 0:
    case 2: return sine_base(p);
    case 1: return high ? kSilentBase : sine_base(p);
    case 3: return (p & 0x100) != 0 ? kSilentBase : kOpl3LogSine[p & 0xFF];
    case 4:
    case 5: return alternating_base(p);
    case 6: return 0;
    default: return 8 * (high ? ((p & 0x1FFu) ^ 0x1FFu) : (p & 0x1FFu));
  }
}

template <std::uint8_t W>
std::int16_t wave(std::uint16_t phase, std::uint16_t attenuation) {
  return opl3_wave_from(opl3_wave_table()[W], phase, attenuation);
}

}  // namespace

std::int16_t opl3_exponent_lookup(std::uint32_t level) {
  if (level > 0x1FFF) level = 0x1FFF;
  return static_cast<std::int16_t>((kOpl3Exponent[level & 0xFF] * 2) >> (level >> 8));
}

const Opl3WaveTable& opl3_wave_table() {
  static const Opl3WaveTable table = [] {
    Opl3WaveTable t{};
    for (std::uint8_t w = 0; w < 8; ++w) {
      for (std::uint16_t p = 0; p < 1024; ++p) {
        t[w][p] = static_cast<std::uint16_t>(wave_base(w, p) | (opl3_wave_negative(w, p) ? kOpl3WaveNegative : 0u));
      }
    }
    return t;
  }();
  return table;
}

std::int16_t opl3_wave(std::uint8_t waveform, std::uint16_t phase, std::uint16_t attenuation) {
  return opl3_wave_from(opl3_wave_table()[waveform & 7], phase, attenuation);
}

const std::array<Opl3Waveform, 8> opl3_waveform = {
    wave<0>, wave<1>, wave<2>, wave<3>, wave<4>, wave<5>, wave<6>, wave<7>,
};

}  // namespace vardoke::presentation
