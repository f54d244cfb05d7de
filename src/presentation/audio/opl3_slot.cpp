#include "presentation/audio/opl3_slot.h"

#include "presentation/audio/opl3_channel.h"
#include "presentation/audio/opl3_chip.h"
#include "presentation/audio/opl3_tables.h"
#include "presentation/audio/opl3_waveform.h"

namespace vardoke::presentation {

namespace {

// Slots whose phase the rhythm mode replaces.
constexpr std::uint8_t kHiHatSlot = 13;
constexpr std::uint8_t kSnareSlot = 16;
constexpr std::uint8_t kTopCymbalSlot = 17;
constexpr std::uint8_t kRhythmOn = 0x20;

}  // namespace

void Opl3Slot::step() {
  step_feedback();
  step_envelope();
  step_phase();
  output = opl3_waveform[waveform](static_cast<std::uint16_t>(output_phase + *modulator), attenuation);
}

void Opl3Slot::update_key_scale_level() {
  const int k = (kOpl3KeyScaleTable[owner->fnumber >> 6] + 8 * owner->block_number) * 4;
  key_scale_level = static_cast<std::uint8_t>(k < 256 ? 0 : k - 256);
}

void Opl3Slot::step_feedback() {
  if (owner->feedback != 0) {
    const int sum = previous_output + output;
    feedback_input = static_cast<std::int16_t>(sum >> (9 - owner->feedback));
  } else {
    feedback_input = 0;
  }
  previous_output = output;
}

void Opl3Slot::step_envelope() {
  attenuation = static_cast<std::uint16_t>(env_level + 4 * total_level +
                                           (key_scale_level >> kOpl3KeyScaleShift[key_scale_select]) +
                                           *tremolo_source);

  const bool key_on = key_bits != 0;
  const bool reset = key_on && env_state == Opl3EnvelopeState::Release;
  phase_restart = reset;

  int r = 0;
  if (reset) {
    r = attack_rate;
  } else {
    switch (env_state) {
      case Opl3EnvelopeState::Attack: r = attack_rate; break;
      case Opl3EnvelopeState::Decay: r = decay_rate; break;
      case Opl3EnvelopeState::Sustain: r = sustaining == 0 ? release_rate : 0; break;
      case Opl3EnvelopeState::Release: r = release_rate; break;
    }
  }

  const int ks = owner->key_scale_value >> ((key_scale_rate ^ 1) * 2);
  const int rate = ks + 4 * r;
  const int rate_hi = rate >= 64 ? 15 : rate >> 2;
  const int rate_lo = rate & 3;

  int shift = 0;
  if (r != 0) {
    if (rate_hi < 12) {
      if (chip->env_odd == 1) {
        switch (rate_hi + chip->env_shift_add) {
          case 12: shift = 1; break;
          case 13: shift = (rate_lo >> 1) & 1; break;
          case 14: shift = rate_lo & 1; break;
          default: break;
        }
      }
    } else {
      shift = (rate_hi & 3) + kOpl3EnvelopeIncrementSteps[rate_lo][chip->env_timer_low];
      if ((shift & 4) != 0) shift = 3;
      if (shift == 0) shift = chip->env_odd;
    }
  }

  int level = env_level;
  if (reset && rate_hi == 15) level = 0;  // instant attack
  const bool off = (env_level & 0x1F8) == 0x1F8;
  if (env_state != Opl3EnvelopeState::Attack && !reset && off) level = 0x1FF;

  int inc = 0;
  switch (env_state) {
    case Opl3EnvelopeState::Attack:
      if (env_level == 0) {
        env_state = Opl3EnvelopeState::Decay;
      } else if (key_on && shift > 0 && rate_hi != 15) {
        // The louder the slot already is, the smaller the step towards level 0.
        inc = ~static_cast<int>(env_level) >> (4 - shift);
      }
      break;
    case Opl3EnvelopeState::Decay:
      if ((env_level >> 4) == sustain_level) {
        env_state = Opl3EnvelopeState::Sustain;
      } else if (!off && !reset && shift > 0) {
        inc = 1 << (shift - 1);
      }
      break;
    case Opl3EnvelopeState::Sustain:
    case Opl3EnvelopeState::Release:
      if (!off && !reset && shift > 0) inc = 1 << (shift - 1);
      break;
  }
  env_level = static_cast<std::uint16_t>((level + inc) & 0x1FF);

  if (reset) env_state = Opl3EnvelopeState::Attack;
  if (!key_on) env_state = Opl3EnvelopeState::Release;
}

void Opl3Slot::step_phase() {
  std::uint16_t f = owner->fnumber;
  if (vibrato_on != 0) {
    int d = (f >> 7) & 7;
    const std::uint8_t position = chip->vibrato_position;
    if ((position & 3) == 0) {
      d = 0;
    } else if ((position & 1) != 0) {
      d >>= 1;
    }
    d >>= chip->vibrato_shift;
    if ((position & 4) != 0) d = -d;
    f = static_cast<std::uint16_t>(f + d);
  }
  const std::uint32_t base = (std::uint32_t{f} << owner->block_number) >> 1;
  const auto phase = static_cast<std::uint16_t>(phase_accumulator >> 9);
  if (phase_restart) phase_accumulator = 0;
  phase_accumulator += (base * kOpl3Multiplier[multiple]) >> 1;
  output_phase = phase;

  Opl3Chip& c = *chip;
  if (index == kHiHatSlot) {
    c.hh_bit2 = (phase >> 2) & 1;
    c.hh_bit3 = (phase >> 3) & 1;
    c.hh_bit7 = (phase >> 7) & 1;
    c.hh_bit8 = (phase >> 8) & 1;
  }
  const bool rhythm = (c.rhythm_bits & kRhythmOn) != 0;
  if (index == kTopCymbalSlot && rhythm) {
    c.tc_bit3 = (phase >> 3) & 1;
    c.tc_bit5 = (phase >> 5) & 1;
  }
  const std::uint32_t noise = c.noise_register;
  if (rhythm) {
    const unsigned x = (c.hh_bit2 ^ c.hh_bit7) | (c.hh_bit3 ^ c.tc_bit5) | (c.tc_bit3 ^ c.tc_bit5);
    const unsigned n = noise & 1;
    switch (index) {
      case kHiHatSlot: output_phase = static_cast<std::uint16_t>((x << 9) | ((x ^ n) != 0 ? 0xD0 : 0x34)); break;
      case kSnareSlot: output_phase = static_cast<std::uint16_t>((c.hh_bit8 << 9) | ((c.hh_bit8 ^ n) << 8)); break;
      case kTopCymbalSlot: output_phase = static_cast<std::uint16_t>((x << 9) | 0x80); break;
      default: break;
    }
  }
  c.noise_register = (noise >> 1) | (((noise ^ (noise >> 14)) & 1) << 22);
}

}  // namespace vardoke::presentation
