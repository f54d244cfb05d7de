/*
 * Tests the OPL3 chip emulation by reading its public state: how the sample rate is clamped, how
 * the resampler divides with a reciprocal, how next_frame lags one native frame behind
 * native_frame, output routing in OPL2 and OPL3 modes, rhythm-mode mixing, the tremolo, vibrato,
 * noise and envelope counters, reset, and rendering a register script to a WAV file. Most tests
 * build a chip with make_chip and feed it register writes from an OplScript built with add_voice,
 * add_note and sine_script. They then step frames and compare the outputs or counters with values
 * worked out in the test. Tests that compare two render results keep the total wait the same on
 * both sides, so the outputs can be compared whole.
 */
#include "presentation/audio/opl3_chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formats/file_lookup.h"
#include "opl_voices.h"
#include "support/opl_script.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using opl_test::add_note;
using opl_test::add_voice;
using opl_test::kMuteOperator;
using opl_test::kSteadyOperator;
using opl_test::make_chip;
using opl_test::OplOperator;
using opl_test::render;
using opl_test::sine_script;
using testkit::opl_wait;
using testkit::opl_write;
using testkit::OplScript;

// Used where a test needs some sound to have come out, without caring which sample.
bool any_nonzero(const std::vector<std::int16_t>& v) {
  for (std::int16_t x : v) {
    if (x != 0) return true;
  }
  return false;
}

// Each row fits rate * 1024 / 49716 rounded down. For example, 48000 gives 988.65, so 988, and
// 44100 gives 908.3, so 908. Rates below 8000 end up at 164 and rates above 192000 at 3954.
TEST(Opl3Chip, RateRatio) {
  struct Row {
    int rate;
    std::int32_t ratio;
  };
  for (const Row& row : {Row{48000, 988}, Row{44100, 908}, Row{49716, 1024}, Row{8000, 164}, Row{192000, 3954},
                         // rates outside 8000..192000 are clamped
                         Row{48, 164}, Row{0, 164}, Row{-5, 164}, Row{10'000'000, 3954}}) {
    auto chip = make_chip(row.rate);
    EXPECT_EQ(chip->rate_ratio, row.ratio) << "rate " << row.rate;
  }
}

// The division by reciprocal must match C++ integer division exactly, truncating toward zero for
// negative numerators as well, for every ratio from 164 to 3954.
TEST(Opl3Chip, ResampleDivisionIsExactTruncation) {
  // Every ratio the clamped rates give, numerators around multiples of it up to the largest the
  // resampler forms (a full-scale sample times the whole ratio), both signs.
  const std::int32_t lowest = make_chip(Opl3Chip::kMinRate)->rate_ratio;
  const std::int32_t highest = make_chip(Opl3Chip::kMaxRate)->rate_ratio;
  std::uint32_t seed = 12345;
  for (std::int32_t ratio = lowest; ratio <= highest; ++ratio) {
    const std::uint64_t reciprocal = opl3_resample_reciprocal(ratio);
    // At the top ratio this is 32768 * 3954 = 129564672, which still fits in int32.
    const std::int32_t largest = 32768 * ratio;
    std::vector<std::int32_t> numerators = {0, 1, ratio - 1, ratio, ratio + 1, largest - 1, largest};
    for (int k = 0; k < 24; ++k) {
      // A fixed linear congruential generator, so any failure repeats on the next run.
      seed = seed * 1664525u + 1013904223u;
      const std::int32_t multiple = static_cast<std::int32_t>(seed % 32768u) * ratio;
      // Adds values just around a random multiple of the ratio, where a wrong rounding would show,
      // plus one random value below largest.
      numerators.insert(numerators.end(), {multiple - 1, multiple, multiple + 1, static_cast<std::int32_t>(seed % static_cast<std::uint32_t>(largest))});
    }
    for (const std::int32_t n : numerators) {
      ASSERT_EQ(opl3_resample_divide(n, reciprocal), n / ratio) << n << " / " << ratio;
      ASSERT_EQ(opl3_resample_divide(-n, reciprocal), -n / ratio) << -n << " / " << ratio;
    }
  }
}

// make_chip(1) is clamped like any rate below 8000. The test only needs the 100 calls to return.
TEST(Opl3Chip, TinyRateDoesNotHang) {
  auto chip = make_chip(1);
  std::int16_t out[4];
  for (int i = 0; i < 100; ++i) chip->next_frame(out);
  SUCCEED();
}

// The note is keyed before the first frame, but the resampled output still starts from the zero
// frame held from reset.
TEST(Opl3Chip, FirstFrameAfterResetIsZero) {
  OplScript s;
  add_voice(s, 0, kMuteOperator, kSteadyOperator, 0x01);
  add_note(s, 0, 0x3FF, 7, true);
  s.push_back(opl_wait(400));
  const auto out = render(s);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_TRUE(any_nonzero(out));
}

// A chip fresh from reset, with nothing written, must give exact zeros on all four outputs.
TEST(Opl3Chip, SilentAfterReset) {
  auto chip = make_chip(48000);
  std::int16_t out[4];
  for (int i = 0; i < 5000; ++i) {
    chip->next_frame(out);
    ASSERT_EQ(out[0] | out[1] | out[2] | out[3], 0) << "frame " << i;
  }
}

// Two chips get the same writes. At the native rate, each next_frame call must return the frame
// that the twin's native_frame gave on the previous loop pass. expected starts as zeros to cover
// the first pass.
TEST(Opl3Chip, NativeRateReturnsThePreviousNativeFrame) {
  auto resampled = make_chip(Opl3Chip::kNativeRate);
  auto native = make_chip(Opl3Chip::kNativeRate);
  OplScript s = sine_script(0);
  for (const auto& step : s) {
    resampled->write(step.reg, step.value);
    native->write(step.reg, step.value);
  }
  std::int16_t out[4];
  // This first call is the held reset frame and is skipped.
  resampled->next_frame(out);
  EXPECT_EQ(out[0], 0);
  std::int16_t expected[4] = {};
  bool sounded = false;
  for (int i = 0; i < 3000; ++i) {
    resampled->next_frame(out);
    for (int k = 0; k < 4; ++k) ASSERT_EQ(out[k], expected[k]) << "frame " << i << " output " << k;
    native->native_frame(expected);
    sounded = sounded || out[0] != 0;
  }
  EXPECT_TRUE(sounded);
}

// Writing 1 to 0x105 turns on OPL3 mode, so the channel's four output-mask bits take effect.
TEST(Opl3Chip, OutputsBAndDTrailAAndCByOneNativeFrame) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  OplScript s;
  s.push_back(opl_write(0x105, 1));
  add_voice(s, 0, kMuteOperator, kSteadyOperator, 0xF1);  // all four outputs
  add_note(s, 0, 0x2AE, 4, true);
  for (const auto& step : s) chip->write(step.reg, step.value);
  std::int16_t previous[4] = {};
  bool sounded = false;
  for (int i = 0; i < 3000; ++i) {
    std::int16_t out[4];
    chip->native_frame(out);
    // C copies A and D copies B. B is A from the previous native frame.
    ASSERT_EQ(out[0], out[2]);
    ASSERT_EQ(out[1], out[3]);
    ASSERT_EQ(out[1], previous[0]) << "frame " << i;
    sounded = sounded || out[0] != 0;
    std::copy(out, out + 4, previous);
  }
  EXPECT_TRUE(sounded);
}

TEST(Opl3Chip, Opl2ModeIsMonoOnAAndB) {
  // A voice on the first bank reaches B one native frame after A; one on the second bank is mixed
  // into A only after its slots stepped in the frame before, so A and B carry it together.
  for (const int bank : {0, 1}) {
    auto chip = make_chip(Opl3Chip::kNativeRate);
    OplScript s;
    add_voice(s, 4, kMuteOperator, kSteadyOperator, 0xF1, bank);  // mask bits do nothing in OPL2 mode
    add_note(s, 4, 0x2AE, 4, true, bank);
    for (const auto& step : s) chip->write(step.reg, step.value);
    std::int16_t previous_a = 0;
    bool sounded = false;
    for (int i = 0; i < 3000; ++i) {
      std::int16_t out[4];
      chip->native_frame(out);
      // For bank 0, B is the A from the previous frame. For bank 1, B equals this frame's A.
      ASSERT_EQ(out[1], bank == 0 ? previous_a : out[0]) << "bank " << bank << " frame " << i;
      ASSERT_EQ(out[2], 0);
      ASSERT_EQ(out[3], 0);
      previous_a = out[0];
      sounded = sounded || out[0] != 0;
    }
    EXPECT_TRUE(sounded);
    // The masks are stored as all-ones or zero: A and B pass the channel through and C is closed.
    EXPECT_EQ(chip->channels[4 + 9 * bank].mask_a, -1);
    EXPECT_EQ(chip->channels[4 + 9 * bank].mask_b, -1);
    EXPECT_EQ(chip->channels[4 + 9 * bank].mask_c, 0);
  }
}

// 0xBD on the second bank is not a register, so the two renders must be identical.
TEST(Opl3Chip, Register1BDHasNoEffect) {
  OplScript base = sine_script(0);
  base.push_back(opl_write(0xBD, 0x00));
  add_voice(base, 6, OplOperator{}, kSteadyOperator, 0x00);
  add_note(base, 6, 0x200, 3, true);
  OplScript with_1bd = base;
  with_1bd.push_back(opl_write(0x1BD, 0xFF));
  base.push_back(opl_wait(4000));
  with_1bd.push_back(opl_wait(4000));
  EXPECT_EQ(render(base), render(with_1bd));

  // The same value on the first bank does change the sound.
  OplScript with_bd = base;
  // Inserting before the trailing 4000-frame wait makes the 0xFF value act over the whole rendered
  // span.
  with_bd.insert(with_bd.end() - 1, opl_write(0xBD, 0xFF));
  EXPECT_NE(render(base), render(with_bd));
}

// Both scripts wait 777 + 1500 frames, so only the extra key-on for channel 0 can make them
// differ.
TEST(Opl3Chip, RepeatedKeyOnDoesNotRestartPhase) {
  OplScript once = sine_script(0);
  once.push_back(opl_wait(777));
  OplScript twice = once;
  once.push_back(opl_wait(1500));
  add_note(twice, 0, 0x2AE, 4, true);
  twice.push_back(opl_wait(1500));
  EXPECT_EQ(render(once), render(twice));

  // A key-on after the release has started does restart it.
  OplScript retriggered = sine_script(0);
  retriggered.push_back(opl_wait(777));
  // 777 + 1 + 1499 frames again keeps the length the same as once.
  add_note(retriggered, 0, 0x2AE, 4, false);
  retriggered.push_back(opl_wait(1));
  add_note(retriggered, 0, 0x2AE, 4, true);
  retriggered.push_back(opl_wait(1499));
  EXPECT_NE(render(once), render(retriggered));
}

// Slot 3 is the carrier of channel 0, which sine_script(0) keys with block 4 and high F-number
// bits 2. The same values are rewritten below.
TEST(Opl3Chip, KeyOnRestartsPhaseOnlyFromRelease) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  for (const auto& step : sine_script(0)) chip->write(step.reg, step.value);
  std::int16_t out[4];
  for (int i = 0; i < 100; ++i) chip->native_frame(out);
  const std::uint32_t before = chip->slots[3].phase_accumulator;
  chip->write(0xB0, 0x20 | (4 << 2) | 2);  // key already on
  chip->native_frame(out);
  EXPECT_GT(chip->slots[3].phase_accumulator, before);
  chip->write(0xB0, (4 << 2) | 2);  // key off: release
  chip->native_frame(out);
  chip->write(0xB0, 0x20 | (4 << 2) | 2);
  chip->native_frame(out);
  // The accumulator restarted from 0 and moved one step.
  EXPECT_EQ(chip->slots[3].phase_accumulator, ((0x2AEu << 4) >> 1) * 2 >> 1);
}

// 0x30 sets rhythm mode and the bass drum. Channels 6 to 8 are set up but not keyed, so only the
// drum key bits in 0xBD make sound.
TEST(Opl3Chip, RhythmModeDoublesEachDrumOperator) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  OplScript s;
  add_voice(s, 6, kMuteOperator, kSteadyOperator, 0x00);
  add_voice(s, 7, kSteadyOperator, kSteadyOperator, 0x00);
  add_voice(s, 8, kSteadyOperator, kSteadyOperator, 0x00);
  add_note(s, 6, 0x200, 3, false);
  add_note(s, 7, 0x300, 4, false);
  add_note(s, 8, 0x150, 5, false);
  s.push_back(opl_write(0xBD, 0x30));  // rhythm mode, bass drum
  for (const auto& step : s) chip->write(step.reg, step.value);
  // Output B is mixed after every slot of the first bank has stepped: each drum operator counts twice,
  // and channel 6 sounds only through its second slot.
  auto expected_mix = [&] {
    const auto& sl = chip->slots;
    // Slot 15 is channel 6's second operator (bass drum). Slots 13, 16, 14 and 17 are the other
    // drum operators, and each counts twice.
    return 2 * sl[15].output + 2 * (sl[13].output + sl[16].output) + 2 * (sl[14].output + sl[17].output);
  };
  std::int16_t out[4];
  bool sounded = false;
  for (int i = 0; i < 2000; ++i) {
    chip->native_frame(out);
    ASSERT_EQ(chip->mix[1], expected_mix()) << "frame " << i;
    // With only the bass drum keyed, the other drum operators stay within ±1.
    for (int quiet : {13, 14, 16, 17}) ASSERT_LE(std::abs(chip->slots[quiet].output), 1);
    sounded = sounded || chip->slots[15].output > 1000;
  }
  EXPECT_TRUE(sounded);

  // The new 0xBD value keeps rhythm mode on and drops the bass drum. mix[1] must still follow the
  // same formula while slots 13 or 16 get loud.
  chip->write(0xBD, 0x20 | 0x08 | 0x01);  // snare drum and hi-hat only
  bool drums = false;
  for (int i = 0; i < 2000; ++i) {
    chip->native_frame(out);
    ASSERT_EQ(chip->mix[1], expected_mix()) << "frame " << i;
    drums = drums || std::abs(chip->slots[13].output) > 1000 || std::abs(chip->slots[16].output) > 1000;
  }
  EXPECT_TRUE(drums);
}

TEST(Opl3Chip, TremoloAndVibratoCounters) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  std::int16_t out[4];
  // 0xC0 sets both depth bits. Deep depth means a smaller tremolo shift (2 instead of 4) and
  // vibrato shift 0 instead of 1.
  chip->write(0xBD, 0xC0);  // deep tremolo and vibrato
  EXPECT_EQ(chip->tremolo_shift, 2);
  EXPECT_EQ(chip->vibrato_shift, 0);
  int max_tremolo = 0;
  for (int i = 0; i < 64 * 210; ++i) {
    chip->native_frame(out);
    max_tremolo = std::max<int>(max_tremolo, chip->tremolo_value);
    // The tremolo position moves once every 64 frames: after 63 frames it is still 0, and after 64
    // frames it is 1.
    if (i == 62) {
      EXPECT_EQ(chip->tremolo_position, 0);
    }
    if (i == 63) {
      EXPECT_EQ(chip->tremolo_position, 1);
    }
    // The vibrato position moves once every 1024 frames.
    if (i == 1023) {
      EXPECT_EQ(chip->vibrato_position, 1);
    }
  }
  // The tremolo peak is 105 >> 2 = 26 at deep depth. After 64 * 210 frames, its 210 positions have
  // wrapped to 0.
  EXPECT_EQ(max_tremolo, 105 >> 2);
  EXPECT_EQ(chip->tremolo_position, 0);  // wrapped after 210 steps
  chip->write(0xBD, 0x00);
  EXPECT_EQ(chip->tremolo_shift, 4);
  EXPECT_EQ(chip->vibrato_shift, 1);
}

// A 23-bit register: bit 0 XOR bit 14 is shifted in at bit 22. It steps 36 times per frame, once
// for each slot.
TEST(Opl3Chip, NoiseRegisterStepsOncePerSlot) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  std::uint32_t noise = 1;
  std::int16_t out[4];
  for (int frame = 0; frame < 50; ++frame) {
    for (int i = 0; i < 36; ++i) noise = (noise >> 1) | (((noise ^ (noise >> 14)) & 1) << 22);
    chip->native_frame(out);
    ASSERT_EQ(chip->noise_register, noise);
  }
}

// The start values include 1, the all-ones 23-bit value 0x7FFFFF and mixed patterns. Step counts
// run from 0 to 40 to cover any grouping of slot steps.
TEST(Opl3Chip, NoiseAdvanceOfManyStepsEqualsSteppingOneAtATime) {
  // The chip moves the register once per group of slots; each slot step shifts it once.
  auto one_step = [](std::uint32_t n) { return (n >> 1) | (((n ^ (n >> 14)) & 1) << 22); };
  for (const std::uint32_t start : {1u, 0x7FFFFFu, 0x400001u, 0x2AAAAAu, 0x123457u}) {
    std::uint32_t stepped = start;
    for (std::size_t steps = 0; steps <= 40; ++steps) {
      ASSERT_EQ(opl3_advance_noise(start, steps), stepped) << start << " after " << steps;
      stepped = one_step(stepped);
    }
  }
}

TEST(Opl3Chip, EnvelopeTimer) {
  auto chip = make_chip(Opl3Chip::kNativeRate);
  std::int16_t out[4];
  // The timer advances every second frame; the shift follows its lowest set bit.
  chip->native_frame(out);
  // The first frame only flips env_odd. The timer moves on even frames only.
  EXPECT_EQ(chip->env_odd, 1);
  EXPECT_EQ(chip->env_timer, 0u);
  chip->native_frame(out);
  EXPECT_EQ(chip->env_shift_add, 0);
  EXPECT_EQ(chip->env_timer, 1u);
  chip->native_frame(out);
  chip->native_frame(out);
  // For timer value 2 the lowest set bit is bit 1, so env_shift_add becomes 1. The next step, to
  // 3, gives shift 2.
  EXPECT_EQ(chip->env_shift_add, 1);
  EXPECT_EQ(chip->env_timer_low, 1);
  EXPECT_EQ(chip->env_timer, 2u);
  chip->native_frame(out);
  chip->native_frame(out);
  EXPECT_EQ(chip->env_shift_add, 2);
  EXPECT_EQ(chip->env_timer_low, 2);
  // 36-bit wrap sets the carry.
  chip->env_timer = (std::uint64_t{1} << 36) - 1;
  chip->native_frame(out);
  chip->native_frame(out);
  EXPECT_EQ(chip->env_timer, 0u);
  EXPECT_EQ(chip->env_timer_carry, 1);
}

TEST(Opl3Chip, ResetReturnsToSilence) {
  auto chip = make_chip(48000);
  for (const auto& step : sine_script(0)) chip->write(step.reg, step.value);
  std::int16_t out[4];
  for (int i = 0; i < 1000; ++i) chip->next_frame(out);
  // Reset takes a new rate: 44100 gives ratio 908. The sound started before the reset must not
  // carry over.
  chip->reset(44100);
  EXPECT_EQ(chip->rate_ratio, 908);
  for (int i = 0; i < 2000; ++i) {
    chip->next_frame(out);
    ASSERT_EQ(out[0] | out[1], 0);
  }
  // Reset also rebuilds the links between slots and channels. Channels 2 and 5, and 11 and 14, are
  // partner pairs. Channel 16 has no partner.
  EXPECT_EQ(chip->slots[3].owner, &chip->channels[0]);
  EXPECT_EQ(chip->channels[2].partner, &chip->channels[5]);
  EXPECT_EQ(chip->channels[14].partner, &chip->channels[11]);
  EXPECT_EQ(chip->channels[16].partner, nullptr);
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

using opl_test::make_chip;

// Any register value sequence keeps the chip inside its ranges (run under the sanitizers too).
TEST(Opl3Chip, RandomWritesStayInRange) {
  // At 44100 the ratio is 908. No register write may change it, which is checked at the end.
  auto chip = make_chip(44100);
  std::uint32_t state = 12345;
  auto next = [&state] {
    // A fixed-seed linear congruential generator. Dropping the low 8 bits avoids its weakest bits.
    state = state * 22695477u + 1u;
    return state >> 8;
  };
  std::int16_t out[4];
  for (int i = 0; i < 20000; ++i) {
    // Addresses 0x000 to 0x1FF cover both banks, including registers that do not exist.
    chip->write(static_cast<std::uint16_t>(next() & 0x1FF), static_cast<std::uint8_t>(next()));
    // Switches OPL2/OPL3 mode now and then, so that writes land in both modes.
    if (i % 7 == 0) chip->write(0x105, static_cast<std::uint8_t>(next() & 1));
    for (int k = 0; k < 5; ++k) chip->next_frame(out);
    if (i % 1000 == 0) {
      // Checked every 1000 writes: envelope level at most 0x1FF, output within -4085..4084, and
      // each slot's modulator pointer still set.
      for (const Opl3Slot& slot : chip->slots) {
        ASSERT_LE(slot.env_level, 0x1FF);
        ASSERT_LE(slot.output, 4084);
        ASSERT_GE(slot.output, -4085);
        ASSERT_NE(slot.modulator, nullptr);
      }
    }
  }
  EXPECT_EQ(chip->rate_ratio, 908);
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

using opl_test::make_chip;
using opl_test::sine_script;
using testkit::OplScript;

TEST(OplScriptRender, WritesA16BitStereoWav) {
  testkit::TempDir dir;
  const auto path = dir.path() / "sine.wav";
  // sine_script(1000) rendered at 22050 gives 2000 int16 values. That is 4000 data bytes after the
  // 44-byte header.
  auto chip = make_chip(22050);
  const OplScript script = sine_script(1000);
  const auto frames = testkit::render_opl_script(*chip, script, 22050, path);
  ASSERT_EQ(frames.size(), 2000u);
  const auto bytes = formats::read_file_bytes(path);
  ASSERT_EQ(bytes.size(), 44u + 4000u);
  // The WAV fields are little-endian, so the bytes are put together from least to most
  // significant.
  auto u32 = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
  };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size counts everything after the first 8 bytes: 36 header bytes plus the data.
  EXPECT_EQ(u32(4), 36u + 4000u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 2);       // stereo
  EXPECT_EQ(u32(24), 22050u);  // rate
  // Byte rate is rate times block align: 4 bytes per stereo frame of two 16-bit samples.
  EXPECT_EQ(u32(28), 22050u * 4);
  EXPECT_EQ(u16(32), 4);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 4000u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The data chunk must hold exactly the returned samples, in order.
    ASSERT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), frames[i]);
  }
  // Without a path nothing is written, and the same script renders the same frames.
  auto again = make_chip(22050);
  EXPECT_EQ(testkit::render_opl_script(*again, script), frames);
}

}  // namespace
}  // namespace vardoke::presentation
