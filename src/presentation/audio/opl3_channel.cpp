/*
 * Wires each channel's operator slots: derive_algorithm turns connection bits into an algorithm
 * code, and route points each slot's modulator and the channel's sources at slot outputs or the
 * chip's zero. In OPL3 mode a four-operator voice is split into a first half, flagged and given no
 * sources, and a second half that routes all four slots; key and frequency writes reach the second
 * half only through the first.
 */
#include "presentation/audio/opl3_channel.h"

#include "presentation/audio/opl3_chip.h"

namespace vardoke::presentation {

namespace {

constexpr std::uint8_t kFirstHalf = 0x08;
constexpr std::uint8_t kFourOperator = 0x04;

}  // namespace

// With the first half's connection 1 and the second's 0 the code is 4 | 2 | 0 = 6, and route takes
// case 2.
void Opl3Channel::derive_algorithm() {
  algorithm = connection;
  if (chip->opl3_mode != 0) {
    if (kind == Opl3ChannelKind::FourOperatorFirst) {
      partner->algorithm = static_cast<std::uint8_t>(kFourOperator | (connection << 1) | partner->connection);
      // The flag makes this channel's own route return early; the partner, as second half, rewires
      // both halves.
      algorithm = kFirstHalf;
      partner->route();
      return;
    }
    if (kind == Opl3ChannelKind::FourOperatorSecond) {
      algorithm = static_cast<std::uint8_t>(kFourOperator | (partner->connection << 1) | connection);
      partner->algorithm = kFirstHalf;
    }
  }
  route();
}

void Opl3Channel::route() {
  const std::int16_t* zero = &chip->zero;
  Opl3Slot& s1 = *slots[0];
  Opl3Slot& s2 = *slots[1];

  // Drum channels set only modulators; their sources are left as they were.
  if (kind == Opl3ChannelKind::Drum) {
    // Sources of the drum channels are set by the rhythm register.
    if (number == 7 || number == 8) {
      s1.modulator = zero;
      s2.modulator = zero;
    } else {
      s1.modulator = &s1.feedback_input;
      s2.modulator = connection == 0 ? &s1.output : zero;
    }
    return;
  }
  if ((algorithm & kFirstHalf) != 0) return;

  if ((algorithm & kFourOperator) != 0) {
    Opl3Slot& p1 = *partner->slots[0];
    Opl3Slot& p2 = *partner->slots[1];
    // The first half's sources are cleared so the voice is summed once, through this channel.
    partner->sources = {zero, zero, zero, zero};
    p1.modulator = &p1.feedback_input;
    // Case 0 chains p1, p2, s1, s2 into one output; 1 sums the chains p1→p2 and s1→s2; 2 sums p1
    // and the chain p2→s1→s2; 3 sums p1, the chain p2→s1, and s2.
    switch (algorithm & 3) {
      case 0:
        p2.modulator = &p1.output;
        s1.modulator = &p2.output;
        s2.modulator = &s1.output;
        sources = {&s2.output, zero, zero, zero};
        break;
      case 1:
        p2.modulator = &p1.output;
        s1.modulator = zero;
        s2.modulator = &s1.output;
        sources = {&p2.output, &s2.output, zero, zero};
        break;
      case 2:
        p2.modulator = zero;
        s1.modulator = &p2.output;
        s2.modulator = &s1.output;
        sources = {&p1.output, &s2.output, zero, zero};
        break;
      default:
        p2.modulator = zero;
        s1.modulator = &p2.output;
        s2.modulator = zero;
        sources = {&p1.output, &s1.output, &s2.output, zero};
        break;
    }
    return;
  }

  s1.modulator = &s1.feedback_input;
  if (connection == 0) {
    s2.modulator = &s1.output;
    sources = {&s2.output, zero, zero, zero};
  } else {
    s2.modulator = zero;
    sources = {&s1.output, &s2.output, zero, zero};
  }
}

void Opl3Channel::set_key(bool on) {
  auto apply = [on](Opl3Channel& channel) {
    for (Opl3Slot* slot : channel.slots) {
      if (on) {
        slot->key_bits |= kOpl3KeyChannel;
      } else {
        slot->key_bits &= static_cast<std::uint8_t>(~kOpl3KeyChannel);
      }
    }
  };
  // In OPL2-compatible mode the kind is ignored; in OPL3 mode a second half ignores its own key
  // bit and is keyed with its first half. Only the channel key bit changes, so other bits of
  // key_bits keep their state.
  if (chip->opl3_mode == 0) {
    apply(*this);
    return;
  }
  switch (kind) {
    case Opl3ChannelKind::TwoOperator:
    case Opl3ChannelKind::Drum: apply(*this); break;
    case Opl3ChannelKind::FourOperatorFirst:
      apply(*this);
      apply(*partner);
      break;
    case Opl3ChannelKind::FourOperatorSecond: break;
  }
}

void Opl3Channel::set_frequency(std::uint16_t new_fnumber, std::uint8_t new_block, bool share_block) {
  const bool opl3 = chip->opl3_mode != 0;
  if (opl3 && kind == Opl3ChannelKind::FourOperatorSecond) return;
  fnumber = new_fnumber;
  block_number = new_block;
  // note_select picks F-number bit 9 or bit 8: block 4, F-number 0x200 and note_select 0 give 4 ·
  // 2 + 1 = 9.
  key_scale_value = static_cast<std::uint8_t>(block_number * 2 + ((fnumber >> (9 - chip->note_select)) & 1));
  slots[0]->update_key_scale_level();
  slots[1]->update_key_scale_level();
  if (opl3 && kind == Opl3ChannelKind::FourOperatorFirst) {
    partner->fnumber = fnumber;
    if (share_block) partner->block_number = block_number;
    partner->key_scale_value = key_scale_value;
    partner->slots[0]->update_key_scale_level();
    partner->slots[1]->update_key_scale_level();
  }
}

}  // namespace vardoke::presentation
