#include "presentation/audio/sfx_render.h"

#include <array>
#include <cmath>
#include <memory>

#include "presentation/audio/opl3_chip.h"

namespace vardoke::presentation {
namespace {

// Positions of the 13 operator values in a catalog entry.
enum OperatorValue : std::size_t { kKsl, kMult, kFb, kAr, kSl, kEg, kDr, kRr, kTl, kAm, kVib, kKsr, kCon };

constexpr std::array<int, 9> kModulatorOffset = {0, 1, 2, 8, 9, 10, 16, 17, 18};
constexpr int kCarrierDistance = 3;
constexpr int kKeyOn = 0x20;
constexpr int kBaseFrequency = 690;  // F-number of the octave's first semitone

void write(Opl3Chip& chip, int reg, int value) {
  chip.write(static_cast<std::uint16_t>(reg), static_cast<std::uint8_t>(value));
}

void write_operator(Opl3Chip& chip, int offset, const std::array<std::int32_t, 13>& p, int waveform, int velocity) {
  write(chip, 0x20 + offset, (p[kAm] != 0 ? 0x80 : 0) | (p[kVib] != 0 ? 0x40 : 0) | (p[kEg] != 0 ? 0x20 : 0) |
                                 (p[kKsr] != 0 ? 0x10 : 0) | (p[kMult] & 15));
  const int level = (63 - ((velocity * (63 - (p[kTl] & 63)) + 64) >> 7)) & 63;
  write(chip, 0x40 + offset, (p[kKsl] & 3) << 6 | level);
  write(chip, 0x60 + offset, (p[kAr] & 15) << 4 | (p[kDr] & 15));
  write(chip, 0x80 + offset, (p[kSl] & 15) << 4 | (p[kRr] & 15));
  write(chip, 0xE0 + offset, waveform & 3);
}

void append_chip_ms(Opl3Chip& chip, int rate, int ms, std::vector<std::int16_t>& out) {
  const double frames = static_cast<double>(rate) * ms / 1000.0;
  if (!(frames >= 1)) return;
  const auto n = static_cast<std::size_t>(frames);
  out.reserve(out.size() + 2 * n);
  std::int16_t frame[4];
  for (std::size_t i = 0; i < n; ++i) {
    chip.next_frame(frame);
    out.push_back(frame[0]);
    out.push_back(frame[1]);
  }
}

}  // namespace

std::vector<std::int16_t> render_sfx(const prepare::SfxCatalogEntry& e, int rate) {
  if (e.channel < 0 || e.channel > 8 || e.modulator_waveform < 0 || e.modulator_waveform > 3 ||
      e.carrier_waveform < 0 || e.carrier_waveform > 3 || rate <= 0) {
    return {};
  }
  // The note as a semitone above C of the lowest octave the effect table uses.
  int semitone = e.note - 12;
  if (semitone < 1) semitone = 0;
  if (semitone > 95) return {};
  // Semitones 7 and up of an octave would need an F-number above 10 bits; the catalog never plays them.
  const int j = semitone % 12;
  const int k = semitone / 12;
  const int frequency = j == 0 ? kBaseFrequency : static_cast<int>(std::lround(kBaseFrequency * std::exp2(j / 12.0)));
  const int fnum = k == 0 ? frequency / 2 : frequency;
  const int block = k == 0 ? 0 : (k - 1) & 7;
  const int velocity = std::min(e.velocity, 127) & 0x7F;

  // The chip holds pointers into itself: keep it in one place on the heap.
  auto chip = std::make_unique<Opl3Chip>();
  chip->reset(rate);
  for (int reg = 0; reg <= 0xFF; ++reg) write(*chip, reg, 0);
  write(*chip, 0x08, 0);
  write(*chip, 0xBD, 0);
  const int modulator = kModulatorOffset[static_cast<std::size_t>(e.channel)];
  write_operator(*chip, modulator, e.modulator, e.modulator_waveform, velocity);
  write_operator(*chip, modulator + kCarrierDistance, e.carrier, e.carrier_waveform, velocity);
  write(*chip, 0xC0 + e.channel, e.connection);
  write(*chip, 0xA0 + e.channel, fnum & 0xFF);
  const int b0 = block << 2 | ((fnum >> 8) & 3);
  write(*chip, 0xB0 + e.channel, kKeyOn | b0);

  std::vector<std::int16_t> out;
  append_chip_ms(*chip, rate, e.hold_ms, out);
  write(*chip, 0xB0 + e.channel, b0);
  append_chip_ms(*chip, rate, e.release_ms, out);
  return out;
}

}  // namespace vardoke::presentation
