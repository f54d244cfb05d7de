#include "presentation/audio/opl3_chip.h"

#include <algorithm>

#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {

namespace {

constexpr std::uint64_t kEnvTimerMax = (std::uint64_t{1} << 36) - 1;
constexpr int kTremoloSteps = 210;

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
  hh_bit2 = hh_bit3 = hh_bit7 = hh_bit8 = tc_bit3 = tc_bit5 = 0;
  rate_position = 0;
  previous_frame = {};
  current_frame = {};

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
    const std::size_t in_bank = n % 9;
    if (in_bank < 3) {
      channel.partner = &channels[n + 3];
    } else if (in_bank < 6) {
      channel.partner = &channels[n - 3];
    }
    channel.chip = this;
    channel.sources = {&zero, &zero, &zero, &zero};
    channel.kind = Opl3ChannelKind::TwoOperator;
    channel.mask_a = -1;
    channel.mask_b = -1;
    channel.number = static_cast<std::uint8_t>(n);
    channel.route();
  }
  noise_register = 1;
  rate_ratio = static_cast<std::int32_t>(static_cast<std::uint32_t>(rate) * 1024u / kNativeRate);
  tremolo_shift = 4;
  vibrato_shift = 1;
}

void Opl3Chip::mix_outputs(std::int32_t& first, std::int32_t& second, bool outputs_a_c) {
  // Two loops rather than a choice per channel: this runs twice per native frame.
  std::int32_t sum_first = 0;
  std::int32_t sum_second = 0;
  auto sum = [](const Opl3Channel& channel) {
    return static_cast<std::int16_t>(*channel.sources[0] + *channel.sources[1] + *channel.sources[2] +
                                     *channel.sources[3]);
  };
  if (outputs_a_c) {
    for (const Opl3Channel& channel : channels) {
      const std::int16_t v = sum(channel);
      sum_first += static_cast<std::int16_t>(v & channel.mask_a);
      sum_second += static_cast<std::int16_t>(v & channel.mask_c);
    }
  } else {
    for (const Opl3Channel& channel : channels) {
      const std::int16_t v = sum(channel);
      sum_first += static_cast<std::int16_t>(v & channel.mask_b);
      sum_second += static_cast<std::int16_t>(v & channel.mask_d);
    }
  }
  first = sum_first;
  second = sum_second;
}

void Opl3Chip::native_frame(std::int16_t out[4]) {
  out[1] = clip(mix[1]);
  out[3] = clip(mix[3]);
  opl3_step_slots(&slots[0], 15);
  mix_outputs(mix[0], mix[2], true);
  opl3_step_slots(&slots[15], 3);
  out[0] = clip(mix[0]);
  out[2] = clip(mix[2]);
  opl3_step_slots(&slots[18], 15);
  mix_outputs(mix[1], mix[3], false);
  opl3_step_slots(&slots[33], 3);
  step_timers();
}

void Opl3Chip::step_timers() {
  if ((sample_counter & 0x3F) == 0x3F) tremolo_position = static_cast<std::uint8_t>((tremolo_position + 1) % kTremoloSteps);
  const int half = kTremoloSteps / 2;
  tremolo_value = static_cast<std::uint8_t>(
      (tremolo_position < half ? tremolo_position : kTremoloSteps - tremolo_position) >> tremolo_shift);
  if ((sample_counter & 0x3FF) == 0x3FF) vibrato_position = (vibrato_position + 1) & 7;
  ++sample_counter;

  if (env_odd == 1) {
    std::uint8_t shift_add = 0;
    for (std::uint8_t s = 0; s < 13; ++s) {
      if (((env_timer >> s) & 1) != 0) {
        shift_add = static_cast<std::uint8_t>(s + 1);
        break;
      }
    }
    env_shift_add = shift_add;
    env_timer_low = static_cast<std::uint8_t>(env_timer & 3);
  }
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
  while (rate_position >= rate_ratio) {
    previous_frame = current_frame;
    native_frame(current_frame.data());
    rate_position -= rate_ratio;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = static_cast<std::int16_t>(
        (previous_frame[i] * (rate_ratio - rate_position) + current_frame[i] * rate_position) / rate_ratio);
  }
  rate_position += 1024;
}

}  // namespace vardoke::presentation
