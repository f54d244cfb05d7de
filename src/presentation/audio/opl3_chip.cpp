/*
 * Drives the emulated chip one native frame at a time and resamples to the output rate. reset
 * links slots to channels and partners and routes them; each native frame steps the 36 slots in
 * fixed runs, takes the A/C mix partway through bank 0 and the B/D mix partway through bank 1 from
 * weights rebuilt after routing changes, then advances the tremolo, vibrato and envelope timers.
 * next_frame interpolates between the last two native frames, and bank 1 is skipped while a
 * periodic check finds it at rest.
 */
#include "presentation/audio/opl3_chip.h"

#include <algorithm>
#include <bit>

#include "presentation/audio/opl3_tables.h"
#include "presentation/audio/opl3_waveform.h"

namespace vardoke::presentation {

namespace {

// At this value the timer wraps to 0 and sets a carry that forces one more increment on the next
// frame.
constexpr std::uint64_t kEnvTimerMax = (std::uint64_t{1} << 36) - 1;
// Advanced once per 64 frames, one tremolo cycle lasts 13440 native frames.
constexpr int kTremoloSteps = 210;

constexpr std::size_t kBank1First = 18;
constexpr std::uint16_t kCheckIdleEvery = 64;

// One bank's lanes weighted and summed; the fixed count lets the compiler use whole vector registers.
std::int32_t dot_bank(const std::int16_t* values, const std::int16_t* weights) {
  std::int32_t sum = 0;
  // Bank 0 lanes 18..23 are never given a weight by rebuild_mix_weights, so they add 0.
  for (std::size_t i = 0; i < Opl3Chip::kBank1Lane; ++i) sum += values[i] * weights[i];
  return sum;
}

std::int16_t clip(std::int32_t x) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(x, -32768, 32767));
}

}  // namespace

Opl3Chip::Opl3Chip() { reset(kNativeRate); }

void Opl3Chip::reset(int rate) {
  rate = std::clamp(rate, kMinRate, kMaxRate);

  sample_counter = 0;
  env_timer = 0;
  env_timer_carry = 0;
  env_odd = 0;
  env_shift_add = 0;
  env_timer_low = 0;
  opl3_mode = 0;
  note_select = 0;
  rhythm_bits = 0;
  vibrato_position = 0;
  tremolo_value = 0;
  tremolo_position = 0;
  zero = 0;
  mix = {};
  mix_lanes = {};
  hh_bit2 = hh_bit3 = hh_bit7 = hh_bit8 = tc_bit3 = tc_bit5 = 0;
  rate_position = 0;
  previous_frame = {};
  current_frame = {};

  // Each slot starts silent: envelope and attenuation at 0x1FF, in release, modulated by the zero
  // and reading the zero tremolo.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Opl3Slot& slot = slots[i];
    slot = Opl3Slot{};
    slot.chip = this;
    slot.modulator = &zero;
    slot.env_level = 0x1FF;
    slot.attenuation = 0x1FF;
    slot.env_state = Opl3EnvelopeState::Release;
    slot.tremolo_source = &kNoTremolo;
    slot.index = static_cast<std::uint8_t>(i);
  }
  for (std::size_t n = 0; n < channels.size(); ++n) {
    Opl3Channel& channel = channels[n];
    channel = Opl3Channel{};
    const std::size_t first = kOpl3ChannelFirstSlot[n];
    channel.slots = {&slots[first], &slots[first + 3]};
    slots[first].owner = &channel;
    slots[first + 3].owner = &channel;
    // Channels 0..2 of each bank pair with 3..5 and back; 6..8 keep a null partner.
    const std::size_t in_bank = n % 9;
    if (in_bank < 3) {
      channel.partner = &channels[n + 3];
    } else if (in_bank < 6) {
      channel.partner = &channels[n - 3];
    }
    channel.chip = this;
    channel.sources = {&zero, &zero, &zero, &zero};
    channel.kind = Opl3ChannelKind::TwoOperator;
    // Masks A and B start set, so a channel sounds in A and B until a C0 write changes them.
    channel.mask_a = -1;
    channel.mask_b = -1;
    channel.number = static_cast<std::uint8_t>(n);
    channel.route();
  }
  mix_weights_stale_ = true;
  bank1_idle_ = true;
  noise_register = 1;
  // At 44100 the ratio is 44100 · 1024 / 49716 = 908, about 0.89 native frames per output frame;
  // at the native rate it is exactly 1024.
  rate_ratio = static_cast<std::int32_t>(static_cast<std::uint32_t>(rate) * 1024u / kNativeRate);
  rate_reciprocal_ = opl3_resample_reciprocal(rate_ratio);
  tremolo_shift = 4;
  vibrato_shift = 1;
  for (Opl3Slot& slot : slots) slot.update_derived();
}

void Opl3Chip::update_vibrato_steps() {
  for (Opl3Slot& slot : slots) {
    if (slot.vibrato_on != 0) slot.update_phase_step();
  }
}

void Opl3Chip::rebuild_mix_weights() {
  // Counts, per slot and output, the channels that list the slot's output as a source and have
  // that output's mask set; a slot listed twice counts twice.
  std::array<std::array<std::int8_t, 4>, 36> weights{};
  for (const Opl3Channel& channel : channels) {
    const std::int16_t masks[4] = {channel.mask_a, channel.mask_b, channel.mask_c, channel.mask_d};
    for (const std::int16_t* source : channel.sources) {
      if (source == &zero) continue;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (source != &slots[i].output) continue;
        for (std::size_t o = 0; o < 4; ++o) {
          if (masks[o] != 0) ++weights[i][o];
        }
      }
    }
  }
  mix_c_d_ = false;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Slot 18 lands in lane 24 and slot 35 in lane 41, matching mix_lanes.
    const std::size_t lane = i < kBank1First ? i : kBank1Lane + (i - kBank1First);
    for (std::size_t o = 0; o < 4; ++o) mix_weights_[o][lane] = weights[i][o];
    mix_c_d_ = mix_c_d_ || weights[i][2] != 0 || weights[i][3] != 0;
  }
  mix_weights_stale_ = false;
}

bool Opl3Chip::bank1_is_idle() const {
  for (std::size_t i = kBank1First; i < slots.size(); ++i) {
    const Opl3Slot& s = slots[i];
    const bool at_rest = s.key_bits == 0 && s.env_level == 0x1FF && s.env_state == Opl3EnvelopeState::Release &&
                         s.output == 0 && s.previous_output == 0 && s.feedback_input == 0 && !s.phase_restart &&
                         s.owner->fnumber == 0 &&
                         s.output_phase == static_cast<std::uint16_t>(s.phase_accumulator >> 9) &&
                         !opl3_wave_negative(s.waveform, s.output_phase);
    if (!at_rest) return false;
  }
  return true;
}

void Opl3Chip::mix_outputs(std::int32_t& first, std::int32_t& second, bool outputs_a_c) {
  // A resting bank 1 outputs zeros; its lanes are left out.
  auto sum = [this](std::size_t output) {
    const std::int16_t* weights = mix_weights_[output].data();
    std::int32_t total = dot_bank(mix_lanes.data(), weights);
    if (!bank1_idle_) total += dot_bank(mix_lanes.data() + kBank1Lane, weights + kBank1Lane);
    return total;
  };
  const std::size_t first_output = outputs_a_c ? 0 : 1;
  first = sum(first_output);
  second = mix_c_d_ ? sum(first_output + 2) : 0;
}

void Opl3Chip::native_frame(std::int16_t out[4]) {
  // B and D come from the previous frame's mix before any slot steps, while A and C are mixed
  // after slots 0..14 step; moving a mix or a step run changes which slots contribute new or old
  // outputs.
  if (mix_weights_stale_) rebuild_mix_weights();
  out[1] = clip(mix[1]);
  out[3] = clip(mix[3]);
  const Opl3StepValues values = opl3_step_values(*this);
  opl3_step_slots(*this, values, 0, 13);
  opl3_step_slots(*this, values, 13, 2);
  mix_outputs(mix[0], mix[2], true);
  opl3_step_slots(*this, values, 15, 3);
  out[0] = clip(mix[0]);
  out[2] = clip(mix[2]);
  if (bank1_idle_) {
    // Its eighteen steps would leave every slot as it is and only move the noise register.
    noise_register = opl3_advance_noise(noise_register, 18);
    mix_outputs(mix[1], mix[3], false);
  } else {
    opl3_step_slots(*this, values, 18, 15);
    mix_outputs(mix[1], mix[3], false);
    opl3_step_slots(*this, values, 33, 3);
    // Checked only on frames whose counter is a multiple of 64, before step_timers moves the
    // counter.
    if ((sample_counter % kCheckIdleEvery) == 0) bank1_idle_ = bank1_is_idle();
  }
  step_timers();
}

void Opl3Chip::step_timers() {
  // Tremolo rises to 105 and falls back, shifted down by tremolo_shift: 105 >> 4 = 6 after reset.
  if ((sample_counter & 0x3F) == 0x3F) tremolo_position = static_cast<std::uint8_t>((tremolo_position + 1) % kTremoloSteps);
  const int half = kTremoloSteps / 2;
  tremolo_value = static_cast<std::uint8_t>(
      (tremolo_position < half ? tremolo_position : kTremoloSteps - tremolo_position) >> tremolo_shift);
  if ((sample_counter & 0x3FF) == 0x3FF) {
    vibrato_position = (vibrato_position + 1) & 7;
    update_vibrato_steps();
  }
  ++sample_counter;

  if (env_odd == 1) {
    // The index of the lowest set bit among bits 0..12, plus one; 0 when none is set.
    const auto low_bits = static_cast<std::uint16_t>(env_timer & 0x1FFF);
    // A timer ending in binary 1100 has two trailing zeros and gives a shift of 3.
    env_shift_add = low_bits == 0 ? 0 : static_cast<std::uint8_t>(std::countr_zero(low_bits) + 1);
    env_timer_low = static_cast<std::uint8_t>(env_timer & 3);
  }
  // The timer advances on odd frames, and on the even frame that follows a wrap.
  if (env_timer_carry != 0 || env_odd != 0) {
    if (env_timer == kEnvTimerMax) {
      env_timer = 0;
      env_timer_carry = 1;
    } else {
      ++env_timer;
      env_timer_carry = 0;
    }
  }
  env_odd ^= 1;
}

void Opl3Chip::next_frame(std::int16_t out[4]) {
  // At ratio 908 the first call makes no native frame and outputs previous_frame; the second
  // starts at 1024, makes one native frame, leaves 116, and outputs (previous · 792 + current ·
  // 116) / 908.
  while (rate_position >= rate_ratio) {
    previous_frame = current_frame;
    native_frame(current_frame.data());
    rate_position -= rate_ratio;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // (previous · (ratio − position) + current · position) / ratio, truncated toward zero.
    const std::int32_t n = previous_frame[i] * (rate_ratio - rate_position) + current_frame[i] * rate_position;
    out[i] = static_cast<std::int16_t>(opl3_resample_divide(n, rate_reciprocal_));
  }
  rate_position += 1024;
}

}  // namespace vardoke::presentation
