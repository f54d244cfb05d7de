#pragma once
// Register-script building blocks shared by the FM chip tests: chips, two-operator voices and notes.
#include <cstdint>
#include <memory>
#include <vector>

#include "presentation/audio/opl3_chip.h"
#include "support/opl_script.h"

namespace vardoke::presentation::opl_test {

using testkit::OplScript;

// One operator's five register values.
struct OplOperator {
  std::uint8_t flags_mult = 0x01;  // 0x20: AM, VIB, EGT, KSR, MULT
  std::uint8_t ksl_tl = 0x00;      // 0x40
  std::uint8_t ar_dr = 0xF0;       // 0x60
  std::uint8_t sl_rr = 0x0F;       // 0x80
  std::uint8_t wave = 0;           // 0xE0
};

// A modulator that never sounds: attack rate 0 keeps it at full attenuation.
inline constexpr OplOperator kMuteOperator{0x01, 0x3F, 0x00, 0xFF, 0};
// A steady carrier: instant attack, held at full level while keyed, quick release.
inline constexpr OplOperator kSteadyOperator{0x21, 0x00, 0xF0, 0x07, 0};

// Register offset of operator `op` (0 first, 1 second) of channel 0..8 of a bank.
inline std::uint16_t opl_operator_offset(int channel, int op) {
  return static_cast<std::uint16_t>((channel / 3) * 8 + channel % 3 + 3 * op);
}

inline void add_operator(OplScript& s, std::uint16_t offset, const OplOperator& op) {
  s.push_back(testkit::opl_write(0x20 + offset, op.flags_mult));
  s.push_back(testkit::opl_write(0x40 + offset, op.ksl_tl));
  s.push_back(testkit::opl_write(0x60 + offset, op.ar_dr));
  s.push_back(testkit::opl_write(0x80 + offset, op.sl_rr));
  s.push_back(testkit::opl_write(0xE0 + offset, op.wave));
}

// Two-operator voice on channel 0..8 (bank 1 when `bank` is 1).
inline void add_voice(OplScript& s, int channel, const OplOperator& first, const OplOperator& second,
                      std::uint8_t c0, int bank = 0) {
  const std::uint16_t b = static_cast<std::uint16_t>(bank << 8);
  add_operator(s, b + opl_operator_offset(channel, 0), first);
  add_operator(s, b + opl_operator_offset(channel, 1), second);
  s.push_back(testkit::opl_write(b + 0xC0 + channel, c0));
}

inline void add_note(OplScript& s, int channel, int fnumber, int block, bool key_on, int bank = 0) {
  const std::uint16_t b = static_cast<std::uint16_t>(bank << 8);
  s.push_back(testkit::opl_write(b + 0xA0 + channel, static_cast<std::uint8_t>(fnumber & 0xFF)));
  s.push_back(testkit::opl_write(b + 0xB0 + channel, static_cast<std::uint8_t>((key_on ? 0x20 : 0) | (block << 2) |
                                                                               ((fnumber >> 8) & 3))));
}

inline std::unique_ptr<Opl3Chip> make_chip(int rate) {
  auto chip = std::make_unique<Opl3Chip>();
  chip->reset(rate);
  return chip;
}

inline std::vector<std::int16_t> render(const OplScript& script, int rate = 48000) {
  auto chip = make_chip(rate);
  return testkit::render_opl_script(*chip, script, rate);
}

// A steady sine on channel 0 (connection 1, modulator muted), then `frames` frames.
inline OplScript sine_script(int frames = 2000) {
  OplScript s;
  add_voice(s, 0, kMuteOperator, kSteadyOperator, 0x01);
  add_note(s, 0, 0x2AE, 4, true);
  s.push_back(testkit::opl_wait(static_cast<std::uint32_t>(frames)));
  return s;
}

}  // namespace vardoke::presentation::opl_test
