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
  // Without feedback the mask is 0 and the shift any in range.
  const int sum = s.previous_output + s.output;
  s.feedback_input = static_cast<std::int16_t>((sum >> s.feedback_shift) & s.feedback_mask);
  s.previous_output = s.output;
}

// A released slot at full attenuation whose key is off stays exactly so until a key-on: its envelope
// step changes nothing, and its output is 0 or, on a negative half-wave, -1.
OPL3_HOT bool silent(const Opl3Slot& s) {
  return s.key_bits == 0 && s.env_level == 0x1FF && s.env_state == Opl3EnvelopeState::Release;
}

OPL3_HOT void step_envelope(Opl3Slot& s, const Opl3StepValues& f) {
  s.attenuation = static_cast<std::uint16_t>(s.env_level + s.attenuation_base + (f.tremolo & s.tremolo_mask));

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

  const int rate = s.rate_key_scale + 4 * r;
  const int rate_hi = rate >= 64 ? 15 : rate >> 2;
  const int rate_lo = rate & 3;

  int shift = 0;
  if (r != 0) {
    if (rate_hi < 12) {
      if (f.env_odd == 1) {
        switch (rate_hi + f.env_shift_add) {
          case 12: shift = 1; break;
          case 13: shift = (rate_lo >> 1) & 1; break;
          case 14: shift = rate_lo & 1; break;
          default: break;
        }
      }
    } else {
      shift = (rate_hi & 3) + kOpl3EnvelopeIncrementSteps[rate_lo][f.env_timer_low];
      if ((shift & 4) != 0) shift = 3;
      if (shift == 0) shift = f.env_odd;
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

// Phase of one slot; the caller steps the noise register.
OPL3_HOT void step_phase(Opl3Slot& s) {
  const std::uint32_t step = s.phase_step;
  const auto phase = static_cast<std::uint16_t>(s.phase_accumulator >> 9);
  if (s.phase_restart) s.phase_accumulator = 0;
  s.phase_accumulator += step;
  s.output_phase = phase;
}

// The hi-hat, snare drum and top cymbal phases, after the slot's own phase step.
void step_rhythm_phase(Opl3Slot& s, Opl3Chip& c, bool rhythm_on, std::uint32_t noise) {
  const std::uint16_t phase = s.output_phase;
  if (s.index == kHiHatSlot) {
    c.hh_bit2 = (phase >> 2) & 1;
    c.hh_bit3 = (phase >> 3) & 1;
    c.hh_bit7 = (phase >> 7) & 1;
    c.hh_bit8 = (phase >> 8) & 1;
  }
  if (!rhythm_on) return;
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

// Key on and holding in sustain: the rate is 0, so the envelope only snaps to silence from its last
// eight steps.
OPL3_HOT bool held(const Opl3Slot& s) {
  return s.key_bits != 0 && s.env_state == Opl3EnvelopeState::Sustain && s.sustaining != 0;
}

// One step; `noise` is the noise register before it, which only the rhythm slots read.
template <bool kRhythmSlot>
OPL3_HOT void step_slot(Opl3Slot& s, Opl3Chip& c, const Opl3StepValues& f, std::uint32_t noise) {
  // Tested before the feedback step writes the slot: a wide read of fields just written would wait.
  const bool quiet = silent(s);
  const bool holding = held(s);
  step_feedback(s);
  if (quiet) {
    s.phase_restart = false;
  } else if (holding) {
    s.attenuation = static_cast<std::uint16_t>(s.env_level + s.attenuation_base + (f.tremolo & s.tremolo_mask));
    s.phase_restart = false;
    if ((s.env_level & 0x1F8) == 0x1F8) s.env_level = 0x1FF;
  } else {
    step_envelope(s, f);
  }
  step_phase(s);
  if constexpr (kRhythmSlot) step_rhythm_phase(s, c, f.rhythm_on, noise);
  const auto phase = static_cast<std::uint16_t>(s.output_phase + *s.modulator);
  const Opl3WaveRow& row = (*f.waves)[s.waveform];
  if (quiet) {
    s.output = (row[phase & 0x3FF] & kOpl3WaveNegative) != 0 ? std::int16_t{-1} : std::int16_t{0};
  } else {
    s.output = opl3_wave_from(row, phase, s.attenuation);
  }
}

OPL3_HOT std::size_t mix_lane(std::size_t slot) {
  constexpr std::size_t kBankSlots = 18;
  return slot < kBankSlots ? slot : slot - kBankSlots + Opl3Chip::kBank1Lane;
}

#undef OPL3_HOT

}  // namespace

std::uint32_t opl3_advance_noise(std::uint32_t noise, std::size_t steps) {
  // Up to nine steps at once: the bits shifted in are bits 0..8 of the register xor bits 14..22,
  // which none of those steps has moved yet.
  while (steps > 0) {
    const std::size_t n = steps < 9 ? steps : 9;
    const std::uint32_t fed = (noise ^ (noise >> 14)) & ((1u << n) - 1);
    noise = (noise >> n) | (fed << (23 - n));
    steps -= n;
  }
  return noise;
}

void Opl3Slot::step() { opl3_step_slots(*chip, opl3_step_values(*chip), index, 1); }

Opl3StepValues opl3_step_values(const Opl3Chip& chip) {
  return Opl3StepValues{&opl3_wave_table(), chip.env_odd, chip.env_shift_add, chip.env_timer_low, chip.tremolo_value,
                        (chip.rhythm_bits & kRhythmOn) != 0};
}

void opl3_step_slots(Opl3Chip& chip, const Opl3StepValues& f, std::size_t first, std::size_t count) {
  const std::size_t end = first + count;
  if (first > kTopCymbalSlot || end <= kHiHatSlot) {
    // No rhythm slot: nobody reads the noise register in between, so it moves once for the group.
    for (std::size_t i = first; i < end; ++i) {
      step_slot<false>(chip.slots[i], chip, f, 0);
      chip.mix_lanes[mix_lane(i)] = chip.slots[i].output;
    }
    chip.noise_register = opl3_advance_noise(chip.noise_register, count);
    return;
  }
  std::uint32_t noise = chip.noise_register;
  for (std::size_t i = first; i < end; ++i) {
    if (i >= kHiHatSlot && i <= kTopCymbalSlot) {
      step_slot<true>(chip.slots[i], chip, f, noise);
    } else {
      step_slot<false>(chip.slots[i], chip, f, noise);
    }
    chip.mix_lanes[mix_lane(i)] = chip.slots[i].output;
    noise = opl3_advance_noise(noise, 1);
  }
  chip.noise_register = noise;
}

void Opl3Slot::update_key_scale_level() {
  const int k = (kOpl3KeyScaleTable[owner->fnumber >> 6] + 8 * owner->block_number) * 4;
  key_scale_level = static_cast<std::uint8_t>(k < 256 ? 0 : k - 256);
  update_derived();
}

void Opl3Slot::update_derived() {
  const Opl3Channel& channel = *owner;
  feedback_shift = static_cast<std::uint8_t>(9 - channel.feedback);
  feedback_mask = channel.feedback != 0 ? std::int16_t{-1} : std::int16_t{0};
  rate_key_scale = static_cast<std::uint8_t>(channel.key_scale_value >> ((key_scale_rate ^ 1) * 2));
  tremolo_mask = tremolo_source == &chip->tremolo_value ? 0xFF : 0x00;
  attenuation_base = static_cast<std::uint16_t>(4 * total_level + (key_scale_level >> kOpl3KeyScaleShift[key_scale_select]));
  update_phase_step();
}

void Opl3Slot::update_phase_step() {
  const Opl3Channel& channel = *owner;
  std::uint16_t f = channel.fnumber;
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
  const std::uint32_t base = (std::uint32_t{f} << channel.block_number) >> 1;
  phase_step = (base * kOpl3Multiplier[multiple]) >> 1;
}

}  // namespace vardoke::presentation
