#include "presentation/audio/opl3_waveform.h"

#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {

namespace {

// Base level of a silenced part of a wave: far beyond the exponent's audible range.
constexpr std::uint32_t kSilentBase = 0x1000;

std::int16_t shape(std::uint32_t base, std::uint16_t attenuation, bool negative) {
  const std::int16_t level = opl3_exponent_lookup(base + std::uint32_t{attenuation} * 8);
  return negative ? static_cast<std::int16_t>(~level) : level;
}

std::uint32_t sine_base(std::uint16_t p) {
  return (p & 0x100) != 0 ? kOpl3LogSine[0xFF - (p & 0xFF)] : kOpl3LogSine[p & 0xFF];
}

std::uint32_t alternating_base(std::uint16_t p) {
  if ((p & 0x200) != 0) return kSilentBase;
  return (p & 0x80) != 0 ? kOpl3LogSine[2 * ((p ^ 0xFF) & 0x7F)] : kOpl3LogSine[2 * (p & 0x7F)];
}

std::int16_t sine(std::uint16_t p, std::uint16_t e) {
  return shape(sine_base(p), e, (p & 0x200) != 0);
}

std::int16_t half_sine(std::uint16_t p, std::uint16_t e) {
  return shape((p & 0x200) != 0 ? kSilentBase : sine_base(p), e, false);
}

std::int16_t absolute_sine(std::uint16_t p, std::uint16_t e) {
  return shape(sine_base(p), e, false);
}

std::int16_t pulse_sine(std::uint16_t p, std::uint16_t e) {
  return shape((p & 0x100) != 0 ? kSilentBase : kOpl3LogSine[p & 0xFF], e, false);
}

std::int16_t alternating_sine(std::uint16_t p, std::uint16_t e) {
  return shape(alternating_base(p), e, (p & 0x300) == 0x100);
}

std::int16_t camel_sine(std::uint16_t p, std::uint16_t e) {
  return shape(alternating_base(p), e, false);
}

std::int16_t square(std::uint16_t p, std::uint16_t e) {
  return shape(0, e, (p & 0x200) != 0);
}

std::int16_t log_sawtooth(std::uint16_t p, std::uint16_t e) {
  const std::uint32_t ramp = (p & 0x200) != 0 ? ((p & 0x1FFu) ^ 0x1FFu) : (p & 0x1FFu);
  return shape(8 * ramp, e, (p & 0x200) != 0);
}

}  // namespace

std::int16_t opl3_exponent_lookup(std::uint32_t level) {
  if (level > 0x1FFF) level = 0x1FFF;
  return static_cast<std::int16_t>((kOpl3Exponent[level & 0xFF] * 2) >> (level >> 8));
}

std::int16_t opl3_wave(std::uint8_t waveform, std::uint16_t phase, std::uint16_t attenuation) {
  switch (waveform & 7) {
    case 0: return sine(phase, attenuation);
    case 1: return half_sine(phase, attenuation);
    case 2: return absolute_sine(phase, attenuation);
    case 3: return pulse_sine(phase, attenuation);
    case 4: return alternating_sine(phase, attenuation);
    case 5: return camel_sine(phase, attenuation);
    case 6: return square(phase, attenuation);
    default: return log_sawtooth(phase, attenuation);
  }
}

const std::array<Opl3Waveform, 8> opl3_waveform = {
    sine, half_sine, absolute_sine, pulse_sine, alternating_sine, camel_sine, square, log_sawtooth,
};

}  // namespace vardoke::presentation
