// The register map: operator and channel registers, four-operator voices, rhythm keys and masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "opl_voices.h"
#include "presentation/audio/opl3_chip.h"
#include "support/opl_script.h"

namespace vardoke::presentation {
namespace {

using opl_test::add_note;
using opl_test::add_voice;
using opl_test::kMuteOperator;
using opl_test::kSteadyOperator;
using opl_test::make_chip;
using opl_test::render;
using opl_test::sine_script;
using testkit::opl_wait;
using testkit::opl_write;
using testkit::OplScript;

// In OPL3 mode (0x105 bit 0 set), bits 4 to 7 of a 0xC0-range register each open one output mask,
// stored as -1 to pass or 0 to block. 0x50 sets bits 4 and 6, so on channel 3 only masks a and c
// open.
TEST(Opl3Registers, OutputMasksInOpl3Mode) {
  auto chip = make_chip(48000);
  chip->write(0x105, 1);
  chip->write(0xC3, 0x50);
  EXPECT_EQ(chip->channels[3].mask_a, -1);
  EXPECT_EQ(chip->channels[3].mask_b, 0);
  EXPECT_EQ(chip->channels[3].mask_c, -1);
  EXPECT_EQ(chip->channels[3].mask_d, 0);
  // 0x1C8 is channel 8 of the second bank, which is channel 17. 0xA0 sets bits 5 and 7, so only
  // masks b and d open.
  chip->write(0x1C8, 0xA0);
  EXPECT_EQ(chip->channels[17].mask_a, 0);
  EXPECT_EQ(chip->channels[17].mask_b, -1);
  EXPECT_EQ(chip->channels[17].mask_c, 0);
  EXPECT_EQ(chip->channels[17].mask_d, -1);
}

// A slot's key_bits is an OR of a channel key and a drum key, so either one can drop without
// releasing the other. 0xB7 bit 5 keys channel 7, whose slots are 13 and 16. 0xBD bit 0 then adds
// the drum key to slot 13 only.
TEST(Opl3Registers, ChannelKeyOnStillWorksInRhythmMode) {
  auto chip = make_chip(48000);
  chip->write(0xBD, 0x20);
  chip->write(0xB7, 0x20);
  EXPECT_EQ(chip->slots[13].key_bits, kOpl3KeyChannel);
  EXPECT_EQ(chip->slots[16].key_bits, kOpl3KeyChannel);
  chip->write(0xBD, 0x21);
  EXPECT_EQ(chip->slots[13].key_bits, kOpl3KeyChannel | kOpl3KeyDrum);
  EXPECT_EQ(chip->slots[16].key_bits, kOpl3KeyChannel);
  chip->write(0xBD, 0x00);  // rhythm off clears the drum keys only
  EXPECT_EQ(chip->slots[13].key_bits, kOpl3KeyChannel);
  EXPECT_EQ(chip->channels[7].kind, Opl3ChannelKind::TwoOperator);
}

// With rhythm on (0x20), each drum bit must set the drum key on exactly its listed slots, and
// every other of the 36 slots must stay 0, so a bit that reaches a stray slot fails. 0x10 is the
// only bit with two slots.
TEST(Opl3Registers, DrumKeyBitsReachTheirSlots) {
  struct Row {
    std::uint8_t bit;
    std::vector<int> slots;
  };
  for (const Row& row : {Row{0x01, {13}}, Row{0x02, {17}}, Row{0x04, {14}}, Row{0x08, {16}}, Row{0x10, {12, 15}}}) {
    auto chip = make_chip(48000);
    chip->write(0xBD, 0x20 | row.bit);
    for (int i = 0; i < 36; ++i) {
      const bool expected = std::find(row.slots.begin(), row.slots.end(), i) != row.slots.end();
      EXPECT_EQ(chip->slots[i].key_bits, expected ? kOpl3KeyDrum : 0) << "bit " << int{row.bit} << " slot " << i;
    }
  }
}

TEST(Opl3Registers, OperatorOffsetsAndBanks) {
  auto chip = make_chip(48000);
  // In each 0x20-wide register block the valid offsets skip 6, 7, 14 and 15. The nth valid offset
  // names slot n, and the same offset above 0x100 names slot n + 18. The distinct levels i + 1 and
  // i + 21 expose any swapped mapping.
  const int offsets[18] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};
  for (int i = 0; i < 18; ++i) {
    chip->write(static_cast<std::uint16_t>(0x40 + offsets[i]), static_cast<std::uint8_t>(i + 1));
    chip->write(static_cast<std::uint16_t>(0x140 + offsets[i]), static_cast<std::uint8_t>(i + 21));
  }
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(chip->slots[i].total_level, i + 1);
    EXPECT_EQ(chip->slots[i + 18].total_level, i + 21);
  }
  // Offsets that name no slot, and channel numbers above 8, are ignored.
  for (int o : {6, 7, 14, 15, 22, 23, 31}) chip->write(static_cast<std::uint16_t>(0x40 + o), 0x3F);
  // In the first bank these would be channels 9 and 15, so no channel's F-number or feedback may
  // change.
  chip->write(0xA9, 0xFF);
  chip->write(0xCF, 0xFF);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(chip->slots[i].total_level, i + 1);
  for (const auto& channel : chip->channels) {
    EXPECT_EQ(channel.fnumber, 0);
    EXPECT_EQ(channel.feedback, 0);
  }
}

// All writes go to offset 1, which is slot 1. 0x9A splits into key scale select 2 (the top two
// bits) and total level 0x1A. 0x5C gives attack 5 and decay 12, and 0xF3 gives sustain 15 and
// release 3.
TEST(Opl3Registers, OperatorRegisterFields) {
  auto chip = make_chip(48000);
  chip->write(0x21, 0xFF);
  chip->write(0x41, 0x9A);
  chip->write(0x61, 0x5C);
  chip->write(0x81, 0xF3);
  chip->write(0xE1, 0x07);
  const Opl3Slot& s = chip->slots[1];
  // Tremolo is held as a pointer. When set, it reads the chip's shared tremolo_value; when
  // cleared, it points at a value that stays 0.
  EXPECT_EQ(s.tremolo_source, &chip->tremolo_value);
  EXPECT_EQ(s.vibrato_on, 1);
  EXPECT_EQ(s.sustaining, 1);
  EXPECT_EQ(s.key_scale_rate, 1);
  EXPECT_EQ(s.multiple, 15);
  EXPECT_EQ(s.key_scale_select, 2);
  EXPECT_EQ(s.total_level, 0x1A);
  EXPECT_EQ(s.attack_rate, 5);
  EXPECT_EQ(s.decay_rate, 12);
  EXPECT_EQ(s.sustain_level, 31);  // 15 stands for 31
  EXPECT_EQ(s.release_rate, 3);
  EXPECT_EQ(s.waveform, 3);  // waveforms 4..7 need OPL3 mode
  // The waveform is written again once OPL3 mode is on, because the first write was cut to 3.
  chip->write(0x105, 1);
  chip->write(0xE1, 0x07);
  EXPECT_EQ(s.waveform, 7);
  chip->write(0x21, 0x00);
  EXPECT_EQ(*s.tremolo_source, 0);
  EXPECT_NE(s.tremolo_source, &chip->tremolo_value);
}

TEST(Opl3Registers, KeyScaleLevel) {
  struct Row {
    int fnumber, block, expected;
  };
  // At the top F-number each block adds 32, from 0 up to 224 at block 7. 0x200 in block 4 and
  // 0x100 in block 5 are the same pitch and both give 96. Low values clamp at 0, as 0x0BF beside
  // 0x0FF in block 3 shows.
  for (const Row& row : {Row{0x3FF, 7, 224}, Row{0x000, 7, 0}, Row{0x3FF, 0, 0}, Row{0x3FF, 1, 32},
                         Row{0x3FF, 2, 64}, Row{0x200, 4, 96}, Row{0x100, 5, 96}, Row{0x2AE, 4, 108},
                         Row{0x0FF, 3, 20}, Row{0x0BF, 3, 0}}) {
    auto chip = make_chip(48000);
    chip->write(0xA0, static_cast<std::uint8_t>(row.fnumber & 0xFF));
    // 0xB0 holds the block in bits 2 to 4 and F-number bits 8 and 9 in bits 0 and 1; key-on bit 5
    // stays clear. Slots 0 and 3 both belong to channel 0.
    chip->write(0xB0, static_cast<std::uint8_t>((row.block << 2) | (row.fnumber >> 8)));
    EXPECT_EQ(chip->slots[0].key_scale_level, row.expected) << row.fnumber << " block " << row.block;
    EXPECT_EQ(chip->slots[3].key_scale_level, row.expected);
  }
}

// The value is the block times 2 plus one F-number bit. By default that is bit 9, giving 3 * 2 + 1
// = 7 for 0x200. With note select (0x08 bit 6) it is bit 8, giving 6. The frequency is written
// again so the value is recomputed.
TEST(Opl3Registers, KeyScaleValueFollowsNoteSelect) {
  auto chip = make_chip(48000);
  chip->write(0xA0, 0x00);
  chip->write(0xB0, (3 << 2) | 2);  // F-number 0x200: bit 9 set, bit 8 clear
  EXPECT_EQ(chip->channels[0].key_scale_value, 7);
  chip->write(0x08, 0x40);
  chip->write(0xB0, (3 << 2) | 2);
  EXPECT_EQ(chip->channels[0].key_scale_value, 6);
}

TEST(Opl3Registers, FourOperatorSelectOnlyInOpl3Mode) {
  // In OPL2 mode register 0x104 changes nothing audible.
  OplScript plain = sine_script(0);
  // Channel 3 is the second half of the first four-operator pair. The scripts differ only in a
  // leading 0x104 write that sets all six pair bits, and they must render identical samples.
  add_voice(plain, 3, kSteadyOperator, kSteadyOperator, 0x00);
  add_note(plain, 3, 0x1F0, 5, true);
  OplScript with_select = plain;
  with_select.insert(with_select.begin(), opl_write(0x104, 0x3F));
  plain.push_back(opl_wait(3000));
  with_select.push_back(opl_wait(3000));
  EXPECT_EQ(render(plain), render(with_select));
}

TEST(Opl3Registers, FourOperatorRouting) {
  struct Row {
    std::uint8_t first_con, second_con;
    // modulators of P1, P2, C1, C2 as slot indexes (-1 zero, -2 own feedback); sources as slot indexes
    int p2_mod, c1_mod, c2_mod;
    std::vector<int> sources;
  };
  // Channel 0 (slots 0, 3) is the first half, channel 3 (slots 6, 9) the second.
  for (const Row& row : {Row{0, 0, 0, 3, 6, {9}}, Row{0, 1, 0, -1, 6, {3, 9}}, Row{1, 0, -1, 3, 6, {0, 9}},
                         Row{1, 1, -1, 3, -1, {0, 6, 9}}}) {
    auto chip = make_chip(48000);
    chip->write(0x105, 1);
    chip->write(0x104, 0x01);
    chip->write(0xC0, static_cast<std::uint8_t>(0x30 | row.first_con));
    chip->write(0xC3, static_cast<std::uint8_t>(0x30 | row.second_con));
    // Maps a modulator pointer back to a slot index, -1 for the shared zero or -2 for the slot's
    // own feedback. -3 matches no row, so a stray pointer fails.
    auto mod_of = [&](int slot) -> int {
      const std::int16_t* m = chip->slots[slot].modulator;
      if (m == &chip->zero) return -1;
      if (m == &chip->slots[slot].feedback_input) return -2;
      for (int i = 0; i < 36; ++i) {
        if (m == &chip->slots[i].output) return i;
      }
      return -3;
    };
    const int code = 4 | (row.first_con << 1) | row.second_con;
    SCOPED_TRACE(code);
    EXPECT_EQ(chip->channels[3].algorithm, code);
    EXPECT_EQ(chip->channels[0].algorithm, 8);
    EXPECT_EQ(mod_of(0), -2);
    EXPECT_EQ(mod_of(3), row.p2_mod);
    EXPECT_EQ(mod_of(6), row.c1_mod);
    EXPECT_EQ(mod_of(9), row.c2_mod);
    for (const std::int16_t* src : chip->channels[0].sources) EXPECT_EQ(src, &chip->zero);
    for (std::size_t i = 0; i < 4; ++i) {
      // Sources past the row's list must point at the shared zero.
      const std::int16_t* expected = i < row.sources.size() ? &chip->slots[row.sources[i]].output : &chip->zero;
      EXPECT_EQ(chip->channels[3].sources[i], expected) << "source " << i;
    }
  }
}

TEST(Opl3Registers, FourOperatorVoiceSharesFrequencyAndKey) {
  auto chip = make_chip(48000);
  chip->write(0x105, 1);
  chip->write(0x104, 0x01);
  chip->write(0xA0, 0x44);
  // 0x35 is key-on, block 5 and F-number high bits 1, so channel 3 reads 0x144 as well and all
  // four slots key together.
  chip->write(0xB0, 0x20 | (5 << 2) | 1);
  EXPECT_EQ(chip->channels[3].fnumber, 0x144);
  EXPECT_EQ(chip->channels[3].block_number, 5);
  EXPECT_EQ(chip->channels[3].key_scale_value, chip->channels[0].key_scale_value);
  for (int slot : {0, 3, 6, 9}) EXPECT_EQ(chip->slots[slot].key_bits, kOpl3KeyChannel) << slot;
  // Writes to the second half are ignored in OPL3 mode.
  chip->write(0xA3, 0x99);
  chip->write(0xB3, 0x00);
  EXPECT_EQ(chip->channels[3].fnumber, 0x144);
  for (int slot : {0, 3, 6, 9}) EXPECT_EQ(chip->slots[slot].key_bits, kOpl3KeyChannel) << slot;
  // Key-off through channel 0 alone releases all four slots.
  chip->write(0xB0, 0x00);
  for (int slot : {0, 3, 6, 9}) EXPECT_EQ(chip->slots[slot].key_bits, 0) << slot;
}

}  // namespace
}  // namespace vardoke::presentation
