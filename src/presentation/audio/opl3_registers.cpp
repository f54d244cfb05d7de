// Register writes of the emulated FM chip (the map is drawn in opl3_chip.h).
#include "presentation/audio/opl3_chip.h"
#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {

namespace {

// Register 0xBD is read only in bank 0. A bank-1 write to 0xBD falls into the channel decode
// instead, where index 0x0D is above 8 and the write is dropped.
constexpr std::uint8_t kRhythmRegister = 0xBD;
// Bit 5 of register 0xBD turns drum mode on, and bits 0..4 key the five drums (see write_rhythm).
constexpr std::uint8_t kRhythmOn = 0x20;

// Touches only the drum bit of key_bits and leaves the channel's B0 key bit alone, so a slot stays
// keyed while either source holds it.
void set_drum_key(Opl3Slot& slot, bool on) {
  if (on) {
    slot.key_bits |= kOpl3KeyDrum;
  } else {
    slot.key_bits &= static_cast<std::uint8_t>(~kOpl3KeyDrum);
  }
}

// Gives -1 (all bits set) when the bit is set and 0 otherwise. For example, value 0x30 gives -1
// for bit 4 and 0 for bit 6.
std::int16_t mask_bit(std::uint8_t value, int bit) {
  return ((value >> bit) & 1) != 0 ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace

// Bit 8 of reg selects the bank and the low byte the register. The high nibble of that byte picks
// the register group.
void Opl3Chip::write(std::uint16_t reg, std::uint8_t value) {
  const unsigned bank = (reg >> 8) & 1;
  const auto r = static_cast<std::uint8_t>(reg & 0xFF);
  // Any bank-1 write clears bank1_idle_, even one to a register with no function.
  if (bank != 0) bank1_idle_ = false;
  const std::uint8_t group = r & 0xF0;

  switch (group) {
    case 0x00:
      if (bank == 0) {
        // Only three group-0 registers act: bank 0 0x08 (bit 6, note select), bank 1 0x04 and bank
        // 1 0x05 (bit 0, OPL3 mode).
        if (r == 0x08) note_select = (value >> 6) & 1;
      } else if (r == 0x04) {
        write_four_operator_select(value);
      } else if (r == 0x05) {
        opl3_mode = value & 1;
      }
      return;
    case 0x20:
    case 0x30:
    case 0x40:
    case 0x50:
    case 0x60:
    case 0x70:
    case 0x80:
    case 0x90:
    case 0xE0:
    case 0xF0: {
      // Maps the low five bits of the register to a slot, with negative entries for offsets that
      // have no slot.
      const int slot = kOpl3OffsetSlot[r & 0x1F];
      // Masking with 0xE0 folds each pair of groups onto one field: 0x35 becomes group 0x20,
      // offset 0x15, and 0xF0 acts as 0xE0. Bank-1 slots sit 18 above their bank-0 twins.
      if (slot >= 0) write_operator(group & 0xE0, slots[static_cast<std::size_t>(slot + 18 * static_cast<int>(bank))], value);
      return;
    }
    default: break;
  }

  if (bank == 0 && r == kRhythmRegister) {
    write_rhythm(value);
    return;
  }
  const unsigned index = r & 0x0F;
  // Offsets 9..15 of the A0/B0/C0 groups have no channel.
  if (index > 8) return;
  Opl3Channel& channel = channels[index + 9 * bank];
  switch (group) {
    case 0xA0:
      // Replaces the low eight F-number bits and keeps the two high bits from the last B0 write.
      channel.set_frequency(static_cast<std::uint16_t>((channel.fnumber & 0x300) | value), channel.block_number, false);
      break;
    case 0xB0:
      // B0 bits 0..1 are F-number bits 8..9, bits 2..4 the block and bit 5 the key. For example,
      // 0x2E keys on block 3 with high bits 2.
      channel.set_frequency(static_cast<std::uint16_t>((channel.fnumber & 0xFF) | ((value & 3) << 8)),
                            static_cast<std::uint8_t>((value >> 2) & 7), true);
      channel.set_key((value & 0x20) != 0);
      break;
    case 0xC0: write_connection(channel, value); break;
    default: break;  // the 0x10 and 0xD0 groups have no function
  }
}

void Opl3Chip::write_operator(std::uint8_t group, Opl3Slot& slot, std::uint8_t value) {
  switch (group) {
    case 0x20:
      // The tremolo source is a pointer, so the slot follows the chip's tremolo value without
      // another register write.
      slot.tremolo_source = (value & 0x80) != 0 ? &tremolo_value : &kNoTremolo;
      slot.vibrato_on = (value >> 6) & 1;
      slot.sustaining = (value >> 5) & 1;
      slot.key_scale_rate = (value >> 4) & 1;
      slot.multiple = value & 0x0F;
      // update_derived rebuilds tremolo_mask, rate_key_scale and phase_step from these fields. The
      // 0x60 and 0x80 fields need no such call, because the envelope reads them on every step.
      slot.update_derived();
      break;
    case 0x40:
      slot.key_scale_select = (value >> 6) & 3;
      slot.total_level = value & 0x3F;
      slot.update_key_scale_level();
      break;
    case 0x60:
      slot.attack_rate = (value >> 4) & 0x0F;
      slot.decay_rate = value & 0x0F;
      break;
    case 0x80:
      slot.sustain_level = (value >> 4) & 0x0F;
      // Decay ends when env_level >> 4 equals sustain_level. The quietest level 0x1FF gives 31, so
      // a register value of 15 must become 31 to reach the bottom.
      if (slot.sustain_level == 0x0F) slot.sustain_level = 0x1F;
      slot.release_rate = value & 0x0F;
      break;
    case 0xE0:
      // The stored value is already cut to 0..3 outside OPL3 mode, so turning the mode on later
      // does not bring back bit 2.
      slot.waveform = value & (opl3_mode != 0 ? 7 : 3);
      break;
    default: break;
  }
}

void Opl3Chip::write_four_operator_select(std::uint8_t value) {
  mix_weights_stale_ = true;
  for (int bit = 0; bit < 6; ++bit) {
    // Bits 0..2 pair channels 0..2 and bits 3..5 pair channels 9..11. For example, bit 4 selects
    // channel 10 and its partner.
    Opl3Channel& first = channels[static_cast<std::size_t>(bit < 3 ? bit : bit + 6)];
    Opl3Channel& second = *first.partner;
    if (((value >> bit) & 1) != 0) {
      first.kind = Opl3ChannelKind::FourOperatorFirst;
      second.kind = Opl3ChannelKind::FourOperatorSecond;
      first.derive_algorithm();
    } else {
      first.kind = Opl3ChannelKind::TwoOperator;
      second.kind = Opl3ChannelKind::TwoOperator;
      // Both channels of a split pair must re-derive, since each now has its own algorithm again.
      first.derive_algorithm();
      second.derive_algorithm();
    }
  }
}

void Opl3Chip::write_rhythm(std::uint8_t value) {
  mix_weights_stale_ = true;
  // Bit 6 set leaves vibrato_shift at 0, so update_phase_step keeps the full deviation. Clear, the
  // deviation is halved.
  tremolo_shift = (value & 0x80) != 0 ? 2 : 4;
  vibrato_shift = (value & 0x40) != 0 ? 0 : 1;
  update_vibrato_steps();
  // The low six bits are kept, which include the drum-mode bit tested next.
  rhythm_bits = value & 0x3F;

  Opl3Channel& bass = channels[6];
  Opl3Channel& snare_hat = channels[7];
  Opl3Channel& tom_cymbal = channels[8];
  if ((rhythm_bits & kRhythmOn) != 0) {
    // Every drum operator is counted twice; the bass drum sounds only through its second slot.
    const std::int16_t* bd = &bass.slots[1]->output;
    bass.sources = {bd, bd, &zero, &zero};
    for (Opl3Channel* channel : {&snare_hat, &tom_cymbal}) {
      const std::int16_t* a = &channel->slots[0]->output;
      const std::int16_t* b = &channel->slots[1]->output;
      channel->sources = {a, a, b, b};
    }
    for (Opl3Channel* channel : {&bass, &snare_hat, &tom_cymbal}) {
      channel->kind = Opl3ChannelKind::Drum;
      channel->route();
    }
    set_drum_key(*snare_hat.slots[0], (rhythm_bits & 0x01) != 0);   // hi-hat
    set_drum_key(*tom_cymbal.slots[1], (rhythm_bits & 0x02) != 0);  // top cymbal
    set_drum_key(*tom_cymbal.slots[0], (rhythm_bits & 0x04) != 0);  // tom-tom
    set_drum_key(*snare_hat.slots[1], (rhythm_bits & 0x08) != 0);   // snare drum
    // Bit 0x10 keys both bass-drum slots.
    set_drum_key(*bass.slots[0], (rhythm_bits & 0x10) != 0);        // bass drum
    set_drum_key(*bass.slots[1], (rhythm_bits & 0x10) != 0);
  } else {
    // Leaving drum mode clears only the drum key bits. A slot keyed through its channel's B0
    // register stays on.
    for (Opl3Channel* channel : {&bass, &snare_hat, &tom_cymbal}) {
      channel->kind = Opl3ChannelKind::TwoOperator;
      channel->route();
      set_drum_key(*channel->slots[0], false);
      set_drum_key(*channel->slots[1], false);
    }
  }
}

void Opl3Chip::write_connection(Opl3Channel& channel, std::uint8_t value) {
  channel.feedback = (value >> 1) & 7;
  channel.connection = value & 1;
  // Both slots re-read feedback_shift and feedback_mask from the new feedback value.
  channel.slots[0]->update_derived();
  channel.slots[1]->update_derived();
  channel.derive_algorithm();
  mix_weights_stale_ = true;
  // Bits 4..7 give the four output masks only in OPL3 mode. Otherwise a and b pass everything and
  // c and d pass nothing.
  if (opl3_mode != 0) {
    channel.mask_a = mask_bit(value, 4);
    channel.mask_b = mask_bit(value, 5);
    channel.mask_c = mask_bit(value, 6);
    channel.mask_d = mask_bit(value, 7);
  } else {
    channel.mask_a = -1;
    channel.mask_b = -1;
    channel.mask_c = 0;
    channel.mask_d = 0;
  }
}

}  // namespace vardoke::presentation
