/*
 * Checks the log-sine and exponent tables against their closed-form rules, then the exponent
 * lookup and the eight waveform functions. Each waveform function takes a ten-bit phase and an
 * attenuation and returns a signed sample. The table-driven test pins samples at full level at
 * chosen phases. The others cover silence from attenuation 384 up, the ignored upper phase bits
 * and the sine's one's-complement symmetry.
 */
#include "presentation/audio/opl3_waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "presentation/audio/opl3_tables.h"

namespace vardoke::presentation {
namespace {

// Each entry samples the middle of one of 256 steps across a quarter period, as -log2 in 1/256
// units. Entry 0 is -log2(sin(0.5 * pi / 512)) * 256, about 8.35 * 256, which rounds to 2137.
TEST(Opl3Tables, LogSineFollowsItsRule) {
  for (int i = 0; i < 256; ++i) {
    const double v = -std::log2(std::sin((i + 0.5) * std::numbers::pi / 512)) * 256;
    EXPECT_EQ(kOpl3LogSine[i], std::lround(v)) << "entry " << i;
  }
  EXPECT_EQ(kOpl3LogSine[0], 2137);
  EXPECT_EQ(kOpl3LogSine[1], 1731);
  EXPECT_EQ(kOpl3LogSine[2], 1543);
  EXPECT_EQ(kOpl3LogSine[3], 1419);
  EXPECT_EQ(kOpl3LogSine[255], 0);
}

TEST(Opl3Tables, ExponentFollowsItsRule) {
  for (int i = 0; i < 256; ++i) {
    // Entry 255 is exactly 1024, and entry 0 is 1024 * 2^(255/256), about 2042.46, which rounds to
    // 2042.
    EXPECT_EQ(kOpl3Exponent[i], std::lround(1024 * std::exp2((255 - i) / 256.0))) << "entry " << i;
  }
  EXPECT_EQ(kOpl3Exponent[0], 2042);
  EXPECT_EQ(kOpl3Exponent[1], 2037);
  EXPECT_EQ(kOpl3Exponent[2], 2031);
  EXPECT_EQ(kOpl3Exponent[255], 1024);
}

// Level 0 gives 4084, twice the largest table entry. The result reaches 1 at 0xBFF and stays 0
// from 0xC00 up, even at the largest 32-bit input. It never rises as the level grows.
TEST(Opl3Waveform, ExponentLookupRange) {
  EXPECT_EQ(opl3_exponent_lookup(0), 4084);
  EXPECT_EQ(opl3_exponent_lookup(0xBFF), 1);
  EXPECT_EQ(opl3_exponent_lookup(0xC00), 0);
  EXPECT_EQ(opl3_exponent_lookup(0x1FFF), 0);
  EXPECT_EQ(opl3_exponent_lookup(0xFFFFFFFF), 0);
  for (std::uint32_t x = 1; x < 0x1FFF; ++x) {
    ASSERT_LE(opl3_exponent_lookup(x), opl3_exponent_lookup(x - 1)) << "level " << x;
  }
}

struct WaveRow {
  int waveform;
  std::uint16_t phase;
  std::int16_t expected;
};

class Opl3WaveformValues : public ::testing::TestWithParam<WaveRow> {};

TEST_P(Opl3WaveformValues, AtFullLevel) {
  const WaveRow row = GetParam();
  EXPECT_EQ(opl3_waveform[row.waveform](row.phase, 0), row.expected)
      << "waveform " << row.waveform << " phase 0x" << std::hex << row.phase;
}

// A period is 0x400 phase steps, so 0x100 is a quarter. The sine is 12, not 0, at phase 0 because
// entries sample step centres. Negative halves are one's complements, hence -13 and -4085.
INSTANTIATE_TEST_SUITE_P(
    Table, Opl3WaveformValues,
    ::testing::Values(
        // sine
        WaveRow{0, 0x000, 12}, WaveRow{0, 0x0FF, 4084}, WaveRow{0, 0x100, 4084}, WaveRow{0, 0x200, -13},
        WaveRow{0, 0x300, -4085},
        // half sine: the negative half is silent, not negative
        WaveRow{1, 0x100, 4084}, WaveRow{1, 0x200, 0}, WaveRow{1, 0x300, 0},
        // absolute sine
        WaveRow{2, 0x100, 4084}, WaveRow{2, 0x300, 4084}, WaveRow{2, 0x200, 12},
        // pulse sine: rising quarters only
        WaveRow{3, 0x0FF, 4084}, WaveRow{3, 0x100, 0}, WaveRow{3, 0x2FF, 4084}, WaveRow{3, 0x3FF, 0},
        // alternating sine: a full sine in the first half period, negative in its second quarter
        WaveRow{4, 0x07F, 4084}, WaveRow{4, 0x080, 4084}, WaveRow{4, 0x17F, -4085}, WaveRow{4, 0x200, 0},
        // camel sine
        WaveRow{5, 0x07F, 4084}, WaveRow{5, 0x17F, 4084}, WaveRow{5, 0x300, 0},
        // square
        WaveRow{6, 0x000, 4084}, WaveRow{6, 0x1FF, 4084}, WaveRow{6, 0x200, -4085}, WaveRow{6, 0x3FF, -4085},
        // logarithmic sawtooth
        WaveRow{7, 0x000, 4084}, WaveRow{7, 0x1FF, 0}, WaveRow{7, 0x200, -1}, WaveRow{7, 0x3FF, -4085}),
    [](const ::testing::TestParamInfo<WaveRow>& info) {
      return "wave" + std::to_string(info.param.waveform) + "_phase" + std::to_string(info.param.phase);
    });

// Only 0 or -1 is allowed, -1 being the complement of 0 on a negative half.
TEST(Opl3Waveform, SilentFromAttenuation384AtEveryPhase) {
  for (int w = 0; w < 8; ++w) {
    for (std::uint16_t e : {std::uint16_t{384}, std::uint16_t{511}, std::uint16_t{1000}, std::uint16_t{0xFFFF}}) {
      for (std::uint16_t p = 0; p < 0x400; ++p) {
        const std::int16_t v = opl3_waveform[w](p, e);
        ASSERT_TRUE(v == 0 || v == -1) << "waveform " << w << " e " << e << " phase " << p << " gave " << v;
      }
    }
  }
  // The negative half of a silent sine is the one's complement of 0.
  EXPECT_EQ(opl3_waveform[0](0x300, 384), -1);
  EXPECT_EQ(opl3_waveform[0](0x100, 384), 0);
  // Just above the threshold the square still sounds.
  EXPECT_EQ(opl3_waveform[6](0, 383), 1);
}

TEST(Opl3Waveform, OnlyTenPhaseBitsCount) {
  for (int w = 0; w < 8; ++w) {
    // Setting the six bits above the ten-bit phase must change no sample. Stepping by 7 still
    // varies every low bit.
    for (std::uint16_t p = 0; p < 0x400; p += 7) {
      ASSERT_EQ(opl3_waveform[w](p, 20), opl3_waveform[w](static_cast<std::uint16_t>(p | 0xFC00), 20));
    }
  }
}

TEST(Opl3Waveform, SineIsOddSymmetric) {
  for (std::uint16_t p = 0; p < 0x200; ++p) {
    // The second half period must be the bitwise complement of the first at every phase.
    ASSERT_EQ(opl3_waveform[0](static_cast<std::uint16_t>(p + 0x200), 0), ~opl3_waveform[0](p, 0));
  }
}

}  // namespace
}  // namespace vardoke::presentation
