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

// The parts of a step are forced inline into the one slot loop: it runs 36 times per native frame.
#define OPL3_HOT [[gnu::always_inline]] inline

OPL3_HOT void step_feedback(Opl3Slot& s) {
  const std::uint8_t feedback = s.owner->feedback;
  if (feedback != 0) {
    const int sum = s.previous_output + s.output;
    s.feedback_input = static_cast<std::int16_t>(sum >> (9 - feedback));
  } else {
    s.feedback_input = 0;
  }
  s.previous_output = s.output;
}

OPL3_HOT void update_attenuation(Opl3Slot& s) {
  s.attenuation = static_cast<std::uint16_t>(s.env_level + 4 * s.total_level +
                                             (s.key_scale_level >> kOpl3KeyScaleShift[s.key_scale_select]) +
                                             *s.tremolo_source);
}

// A released slot at full attenuation whose key is off stays exactly so until a key-on: its envelope
// step changes nothing, and its output is 0 or, on a negative half-wave, -1.
OPL3_HOT bool silent(const Opl3Slot& s) {
  return s.key_bits == 0 && s.env_level == 0x1FF && s.env_state == Opl3EnvelopeState::Release;
}

OPL3_HOT void step_envelope(Opl3Slot& s) {
  const Opl3Chip& chip = *s.chip;
  update_attenuation(s);

  const bool key_on = s.key_bits != 0;
  const bool reset = key_on && s.env_state == Opl3EnvelopeState::Release;
  s.phase_restart = reset;

  int r = 0;
  if (reset) {
    r = s.attack_rate;
  } else {
    switch (s.env_state) {
      case Opl3EnvelopeState::Attack: r = s.attack_rate; break;
      case Opl3EnvelopeState::Decay: r = s.decay_rate; break;
      case Opl3EnvelopeState::Sustain: r = s.sustaining == 0 ? s.release_rate : 0; break;
      case Opl3EnvelopeState::Release: r = s.release_rate; break;
    }
  }

  const int ks = s.owner->key_scale_value >> ((s.key_scale_rate ^ 1) * 2);
  const int rate = ks + 4 * r;
  const int rate_hi = rate >= 64 ? 15 : rate >> 2;
  const int rate_lo = rate & 3;

  int shift = 0;
  if (r != 0) {
    if (rate_hi < 12) {
      if (chip.env_odd == 1) {
        switch (rate_hi + chip.env_shift_add) {
          case 12: shift = 1; break;
          case 13: shift = (rate_lo >> 1) & 1; break;
          case 14: shift = rate_lo & 1; break;
          default: break;
        }
      }
    } else {
      shift = (rate_hi & 3) + kOpl3EnvelopeIncrementSteps[rate_lo][chip.env_timer_low];
      if ((shift & 4) != 0) shift = 3;
      if (shift == 0) shift = chip.env_odd;
    }
  }

  const int env_level = s.env_level;
  int level = env_level;
  if (reset && rate_hi == 15) level = 0;  // instant attack
  const bool off = (env_level & 0x1F8) == 0x1F8;
  if (s.env_state != Opl3EnvelopeState::Attack && !reset && off) level = 0x1FF;

  int inc = 0;
  switch (s.env_state) {
    case Opl3EnvelopeState::Attack:
      if (env_level == 0) {
        s.env_state = Opl3EnvelopeState::Decay;
      } else if (key_on && shift > 0 && rate_hi != 15) {
        // The louder the slot already is, the smaller the step towards level 0.
        inc = ~env_level >> (4 - shift);
      }
      break;
    case Opl3EnvelopeState::Decay:
      if ((env_level >> 4) == s.sustain_level) {
        s.env_state = Opl3EnvelopeState::Sustain;
      } else if (!off && !reset && shift > 0) {
        inc = 1 << (shift - 1);
      }
      break;
    case Opl3EnvelopeState::Sustain:
    case Opl3EnvelopeState::Release:
      if (!off && !reset && shift > 0) inc = 1 << (shift - 1);
      break;
  }
  s.env_level = static_cast<std::uint16_t>((level + inc) & 0x1FF);

  if (reset) s.env_state = Opl3EnvelopeState::Attack;
  if (!key_on) s.env_state = Opl3EnvelopeState::Release;
}

OPL3_HOT void step_phase(Opl3Slot& s) {
  Opl3Chip& c = *s.chip;
  const Opl3Channel& channel = *s.owner;
  std::uint16_t f = channel.fnumber;
  if (s.vibrato_on != 0) {
    int d = (f >> 7) & 7;
    const std::uint8_t position = c.vibrato_position;
    if ((position & 3) == 0) {
      d = 0;
    } else if ((position & 1) != 0) {
      d >>= 1;
    }
    d >>= c.vibrato_shift;
    if ((position & 4) != 0) d = -d;
    f = static_cast<std::uint16_t>(f + d);
  }
  const std::uint32_t base = (std::uint32_t{f} << channel.block_number) >> 1;
  const auto phase = static_cast<std::uint16_t>(s.phase_accumulator >> 9);
  if (s.phase_restart) s.phase_accumulator = 0;
  s.phase_accumulator += (base * kOpl3Multiplier[s.multiple]) >> 1;
  s.output_phase = phase;

  const std::uint32_t noise = c.noise_register;
  c.noise_register = (noise >> 1) | (((noise ^ (noise >> 14)) & 1) << 22);
  // Only the hi-hat, snare drum and top cymbal slots take part in the rhythm phases.
  if (s.index < kHiHatSlot || s.index > kTopCymbalSlot) return;

  if (s.index == kHiHatSlot) {
    c.hh_bit2 = (phase >> 2) & 1;
    c.hh_bit3 = (phase >> 3) & 1;
    c.hh_bit7 = (phase >> 7) & 1;
    c.hh_bit8 = (phase >> 8) & 1;
  }
  if ((c.rhythm_bits & kRhythmOn) == 0) return;
  if (s.index == kTopCymbalSlot) {
    c.tc_bit3 = (phase >> 3) & 1;
    c.tc_bit5 = (phase >> 5) & 1;
  }
  const unsigned x = (c.hh_bit2 ^ c.hh_bit7) | (c.hh_bit3 ^ c.tc_bit5) | (c.tc_bit3 ^ c.tc_bit5);
  const unsigned n = noise & 1;
  switch (s.index) {
    case kHiHatSlot: s.output_phase = static_cast<std::uint16_t>((x << 9) | ((x ^ n) != 0 ? 0xD0 : 0x34)); break;
    case kSnareSlot: s.output_phase = static_cast<std::uint16_t>((c.hh_bit8 << 9) | ((c.hh_bit8 ^ n) << 8)); break;
    case kTopCymbalSlot: s.output_phase = static_cast<std::uint16_t>((x << 9) | 0x80); break;
    default: break;
  }
}

OPL3_HOT void step_slot(Opl3Slot& s) {
  // Tested before the feedback step writes the slot: a wide read of fields just written would wait.
  const bool quiet = silent(s);
  step_feedback(s);
  if (quiet) {
    update_attenuation(s);
    s.phase_restart = false;
    step_phase(s);
    const auto phase = static_cast<std::uint16_t>(s.output_phase + *s.modulator);
    s.output = opl3_wave_negative(s.waveform, phase) ? std::int16_t{-1} : std::int16_t{0};
    return;
  }
  step_envelope(s);
  step_phase(s);
  s.output = opl3_wave(s.waveform, static_cast<std::uint16_t>(s.output_phase + *s.modulator), s.attenuation);
}

#undef OPL3_HOT

}  // namespace

void Opl3Slot::step() { opl3_step_slots(this, 1); }

void opl3_step_slots(Opl3Slot* first, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) step_slot(first[i]);
}

void Opl3Slot::update_key_scale_level() {
  const int k = (kOpl3KeyScaleTable[owner->fnumber >> 6] + 8 * owner->block_number) * 4;
  key_scale_level = static_cast<std::uint8_t>(k < 256 ? 0 : k - 256);
}

}  // namespace vardoke::presentation
