// Envelope, phase and feedback of single operator slots, driven through the chip's registers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "presentation/audio/opl3_chip.h"

namespace vardoke::presentation {
namespace {

// Matches the register offset 3 used by the Fixture's 0x23, 0x43, 0x63 and 0x83 writes.
constexpr int kCarrier = 3;  // second operator of channel 0

// Each run step is one native frame, because the chip is reset at the native rate.
struct Fixture {
  std::unique_ptr<Opl3Chip> chip = std::make_unique<Opl3Chip>();
  std::int16_t out[4] = {};

  // Channel 0 as a two-operator voice in additive mode, carrier set up by the caller's register values.
  explicit Fixture(std::uint8_t flags, std::uint8_t ar_dr, std::uint8_t sl_rr, std::uint8_t tl = 0) {
    // The 0xC0 value 0x01 gives additive mode. 0xA0 and 0xB0 set F-number 0x141, block 4, with the
    // key left off until key(true).
    chip->reset(Opl3Chip::kNativeRate);
    chip->write(0xC0, 0x01);
    chip->write(0x23, flags);
    chip->write(0x43, tl);
    chip->write(0x63, ar_dr);
    chip->write(0x83, sl_rr);
    chip->write(0xA0, 0x41);
    chip->write(0xB0, (4 << 2) | 1);
  }
  Opl3Slot& slot() { return chip->slots[kCarrier]; }
  // Rewrites 0xB0 with the same block and high F-number bits, so only the key bit 0x20 changes.
  void key(bool on) { chip->write(0xB0, static_cast<std::uint8_t>((on ? 0x20 : 0) | (4 << 2) | 1)); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) chip->native_frame(out);
  }
};

// At attack rate 15 the level reaches 0 within the first frame. The state still reads Attack and
// only becomes Decay on the next frame.
TEST(Opl3Envelope, InstantAttackAtTopRate) {
  Fixture f(0x21, 0xF0, 0x00);
  f.key(true);
  f.run(1);
  EXPECT_EQ(f.slot().env_level, 0);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Attack);
  f.run(1);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Decay);
}

// Attack rate 0 never raises the level, so it stays at 0x1FF and the state stays Attack.
TEST(Opl3Envelope, AttackRateZeroStaysSilent) {
  Fixture f(0x21, 0x00, 0x00);
  f.key(true);
  for (int i = 0; i < 20000; ++i) {
    f.run(1);
    ASSERT_EQ(f.slot().env_level, 0x1FF);
    ASSERT_LE(std::abs(f.out[0]), 2);  // two silent slots on a negative half-wave give -2
  }
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Attack);
}

TEST(Opl3Envelope, AttackDecaySustainRelease) {
  Fixture f(0x21, 0x86, 0x4A);  // AR 8, DR 6, SL 4, RR 10, sustaining
  f.key(true);
  int last = 0x200;
  int frames = 0;
  while (f.slot().env_state != Opl3EnvelopeState::Decay && frames < 200000) {
    f.run(1);
    ++frames;
    ASSERT_LE(f.slot().env_level, last);  // the attack only gets louder
    last = f.slot().env_level;
  }
  EXPECT_EQ(f.slot().env_level, 0);
  while (f.slot().env_state == Opl3EnvelopeState::Decay && frames < 400000) {
    f.run(1);
    ++frames;
  }
  ASSERT_EQ(f.slot().env_state, Opl3EnvelopeState::Sustain);
  // Sustain level 4 holds the level at 64..79, since its top bits equal 4.
  EXPECT_EQ(f.slot().env_level >> 4, 4);
  const int held = f.slot().env_level;
  f.run(20000);
  EXPECT_EQ(f.slot().env_level, held);  // sustaining envelopes hold
  f.key(false);
  f.run(1);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Release);
  f.run(100000);
  EXPECT_EQ(f.slot().env_level, 0x1FF);
}

TEST(Opl3Envelope, NonSustainingEnvelopeKeepsFalling) {
  // Flags 0x01 leave out the 0x20 sustain bit. The state reaches Sustain, but the level keeps
  // falling at release rate 6.
  Fixture f(0x01, 0xF8, 0x26);  // not sustaining, SL 2, RR 6
  f.key(true);
  f.run(20000);
  ASSERT_EQ(f.slot().env_state, Opl3EnvelopeState::Sustain);
  const int level = f.slot().env_level;
  f.run(20000);
  EXPECT_GT(f.slot().env_level, level);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Sustain);
}

TEST(Opl3Envelope, SustainLevel15DecaysAlmostToSilence) {
  Fixture f(0x21, 0xFA, 0xF4);
  f.key(true);
  f.run(200000);
  // With sustain level 15 the decay goes down to a level of at least 0x1F0.
  EXPECT_GE(f.slot().env_level, 0x1F0);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Sustain);
}

TEST(Opl3Envelope, KeyOffReleasesFromAttack) {
  // Attack rate 6 is slow enough that the attack is still running after 1000 frames. A key-off
  // must cut it straight to Release.
  Fixture f(0x21, 0x60, 0x03);
  f.key(true);
  f.run(1000);
  ASSERT_EQ(f.slot().env_state, Opl3EnvelopeState::Attack);
  ASSERT_LT(f.slot().env_level, 0x1FF);
  f.key(false);
  f.run(1);
  EXPECT_EQ(f.slot().env_state, Opl3EnvelopeState::Release);
}

TEST(Opl3Envelope, AttenuationSumsLevelsAndKeyScale) {
  Fixture f(0xA1, 0xF0, 0x00, 0x40 | 10);  // tremolo on, KSL select 1 (shift 1), TL 10
  f.chip->write(0xA0, 0xFF);
  f.chip->write(0xB0, 0x20 | (7 << 2) | 3);  // key-scale level 224
  f.run(2);
  EXPECT_EQ(f.slot().key_scale_level, 224);
  // env_level 0 + 4 * 10 + (224 >> 1) + tremolo
  EXPECT_EQ(f.slot().attenuation, 40 + 112 + f.chip->tremolo_value);
}

// Slot 0 is made the modulator with its own fast attack. 0xC0 sets feedback 5, so the input is the
// sum of its last two outputs shifted right by 9 - 5 = 4.
TEST(Opl3Envelope, FeedbackInputFromLastTwoOutputs) {
  Fixture f(0x21, 0xF0, 0x00);
  f.chip->write(0x20, 0x21);
  f.chip->write(0x60, 0xF0);
  f.chip->write(0xC0, 0x01 | (5 << 1));
  f.key(true);
  for (int i = 0; i < 200; ++i) {
    const Opl3Slot& m = f.chip->slots[0];
    // Worked out before stepping, from the outputs the step is going to use.
    const int expected = (m.previous_output + m.output) >> (9 - 5);
    f.run(1);
    ASSERT_EQ(m.feedback_input, expected) << "frame " << i;
  }
  EXPECT_NE(f.chip->slots[0].output, 0);
}

TEST(Opl3Phase, AccumulatorStep) {
  struct Row {
    int fnumber, block, multiple;
  };
  for (const Row& row : {Row{0x241, 4, 1}, Row{0x3FF, 7, 15}, Row{0x001, 0, 0}, Row{0x155, 2, 10}}) {
    Fixture f(static_cast<std::uint8_t>(0x20 | row.multiple), 0xF0, 0x00);
    f.chip->write(0xA0, static_cast<std::uint8_t>(row.fnumber & 0xFF));
    f.chip->write(0xB0, static_cast<std::uint8_t>(0x20 | (row.block << 2) | (row.fnumber >> 8)));
    f.run(1);  // the key-on step restarts the phase
    const std::uint32_t start = f.slot().phase_accumulator;
    f.run(100);
    // Multiplier 0 stands for a half, written here as 1 with the final >> 1. For example, 0x241 =
    // 577 at block 4 and multiple 1: 577 << 4 >> 1 = 4616, times 2 is 9232, >> 1 gives 4616.
    const std::uint32_t multipliers[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
    const std::uint32_t step = ((static_cast<std::uint32_t>(row.fnumber) << row.block >> 1) * multipliers[row.multiple]) >> 1;
    EXPECT_EQ(start, step);
    EXPECT_EQ(f.slot().phase_accumulator, 101 * step);
    // output_phase is the accumulator before the last step, 100 * step, shifted right by 9.
    EXPECT_EQ(f.slot().output_phase, static_cast<std::uint16_t>((100 * step) >> 9));
  }
}

TEST(Opl3Phase, VibratoBendsTheFNumber) {
  // F-number 0x3FF: vibrato depth 7 (deep) or 3 (shallow), applied in an eight-step cycle.
  for (const bool deep : {false, true}) {
    // Flags 0x61 turn on the vibrato bit. With block 0 and multiplier 2, one step equals the
    // F-number >> 1, so the bend can be read straight off the phase change.
    Fixture f(0x61, 0xF0, 0x00);
    f.chip->write(0xBD, deep ? 0x40 : 0x00);
    f.chip->write(0xA0, 0xFF);
    f.chip->write(0xB0, 0x20 | 3);
    // Steps of the eight-position cycle: none, half, full, half, none, then the same downwards.
    const int full = deep ? 7 : 3;
    const int half = deep ? 3 : 1;
    const int expected[8] = {0, half, full, half, 0, -half, -full, -half};
    for (int position = 0; position < 8; ++position) {
      while (f.chip->sample_counter != position * 1024 + 1) f.run(1);
      ASSERT_EQ(f.chip->vibrato_position, position);
      const std::uint32_t before = f.slot().phase_accumulator;
      f.run(1);
      const auto f_number = static_cast<std::uint32_t>(0x3FF + expected[position]);
      EXPECT_EQ(f.slot().phase_accumulator - before, f_number >> 1) << "position " << position;
    }
  }
}

// Channels 7 and 8 are keyed, which gives hi-hat slot 13, snare slot 16 and cymbal slot 17. Their
// phases are compared with and without rhythm mode, which 0xBD 0x20 turns on.
TEST(Opl3Phase, RhythmPhasesOnlyInRhythmMode) {
  auto chip = std::make_unique<Opl3Chip>();
  chip->reset(Opl3Chip::kNativeRate);
  chip->write(0xA7, 0x55);
  chip->write(0xB7, 0x20 | (5 << 2) | 1);
  chip->write(0xA8, 0x23);
  chip->write(0xB8, 0x20 | (6 << 2) | 2);
  std::int16_t out[4];
  bool plain = false;
  for (int i = 0; i < 300; ++i) {
    chip->native_frame(out);
    // Without rhythm mode the phases are plain, but the hi-hat bits are still recorded.
    const std::uint16_t hh = chip->slots[13].output_phase;
    ASSERT_EQ(chip->hh_bit2, (hh >> 2) & 1);
    ASSERT_EQ(chip->hh_bit8, (hh >> 8) & 1);
    ASSERT_EQ(chip->tc_bit3, 0);  // the top-cymbal bits are recorded only in rhythm mode
    ASSERT_EQ(chip->tc_bit5, 0);
    plain = plain || ((hh & 0x1FF) != 0xD0 && (hh & 0x1FF) != 0x34);
  }
  EXPECT_TRUE(plain);
  chip->write(0xBD, 0x20);
  for (int i = 0; i < 300; ++i) {
    chip->native_frame(out);
    const std::uint16_t hh = chip->slots[13].output_phase;
    const std::uint16_t sd = chip->slots[16].output_phase;
    const std::uint16_t tc = chip->slots[17].output_phase;
    // In rhythm mode the hi-hat phase takes only two values. The snare's low 8 bits are zero and
    // its bit 9 follows hi-hat bit 8. The cymbal stays at 0x80.
    ASSERT_TRUE((hh & 0x1FF) == 0xD0 || (hh & 0x1FF) == 0x34) << hh;
    ASSERT_EQ(sd & 0xFF, 0);
    ASSERT_EQ(sd >> 9, chip->hh_bit8);
    ASSERT_EQ(tc & 0x1FF, 0x80);
  }
}

}  // namespace
}  // namespace vardoke::presentation
