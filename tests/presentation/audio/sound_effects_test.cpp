// The effects as finished samples: AdLib effects of the catalog, synthesizer effects, digital
// recordings and their resamplers, and the WAV writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "formats/voc.h"
#include "prepare/exe_tables.h"
#include "prepare/sfx_catalog.h"
#include "presentation/audio/resample.h"
#include "presentation/audio/sfx_render.h"
#include "presentation/audio/sfx_samples.h"
#include "presentation/audio/wav_file.h"
#include "recording_synth.h"
#include "support/external_tool.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using testkit::TempDir;

// Widened to int before abs, so -32768 counts as 32768 instead of overflowing int16_t.
int peak_of(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Each test starts from the catalog built from the synthetic executable's instrument tables, so
// find_sfx and sfx_names see its three entries.
class SyntheticCatalog : public testing::Test {
 protected:
  void SetUp() override { prepare::build_sfx_catalog(prepare::read_sfx_instruments(testkit::synthetic_exe())); }
};

TEST_F(SyntheticCatalog, EachEffectLastsItsHoldAndReleaseAndIsHeard) {
  const struct {
    const char* name;
    int ms;
  } rows[] = {{"SFX_HIT", 1200}, {"SFX_JUMP_APEX", 2700}, {"SFX_GENERIC", 2300}};
  ASSERT_EQ(prepare::sfx_names(), (std::vector<std::string>{"SFX_HIT", "SFX_JUMP_APEX", "SFX_GENERIC"}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto samples = render_sfx(*prepare::find_sfx(row.name), 48000);
    // Interleaved stereo at 48000 Hz is 2 × 48 samples per millisecond, so SFX_HIT's 1200 ms gives
    // 115200 samples.
    EXPECT_EQ(samples.size(), 2u * 48u * static_cast<std::size_t>(row.ms));
    EXPECT_GT(peak_of(samples), 1000);
  }
}

TEST_F(SyntheticCatalog, EntriesThatCannotBeRenderedGiveNothing) {
  const prepare::SfxCatalogEntry good = *prepare::find_sfx("SFX_HIT");
  // A rate of 0, channel 9, carrier waveform 4 and note 108 each make render_sfx return nothing.
  EXPECT_TRUE(render_sfx(good, 0).empty());
  prepare::SfxCatalogEntry e = good;
  e.channel = 9;
  EXPECT_TRUE(render_sfx(e, 48000).empty());
  e = good;
  e.carrier_waveform = 4;
  EXPECT_TRUE(render_sfx(e, 48000).empty());
  e = good;
  e.note = 12 + 96;
  EXPECT_TRUE(render_sfx(e, 48000).empty());
}

TEST_F(SyntheticCatalog, LowNotesPlayAtTheLowestSemitone) {
  prepare::SfxCatalogEntry e = *prepare::find_sfx("SFX_HIT");
  e.hold_ms = 100;
  e.release_ms = 0;
  // With release 0 only the 100 ms hold renders; note 3 must sound exactly like 12, while 13 must
  // differ.
  e.note = 12;
  const auto at_12 = render_sfx(e, 48000);
  e.note = 3;
  EXPECT_EQ(render_sfx(e, 48000), at_12);
  e.note = 13;
  EXPECT_NE(render_sfx(e, 48000), at_12);
}

// Renders a constant level while any note is on, and remembers the frames asked for.
class LevelSynth : public PcmMidiSynth {
 public:
  explicit LevelSynth(std::int16_t level) : level_(level) {}
  // Counts note ons with nonzero velocity and every note off on any channel; a velocity-0 note on
  // changes nothing.
  void send(std::uint8_t status, std::uint8_t, std::uint8_t data2) override {
    if ((status & 0xF0) == 0x90 && data2 != 0) ++notes_on_;
    if ((status & 0xF0) == 0x80) --notes_on_;
  }
  void render(int frames, std::int16_t* out) override {
    renders.push_back(frames);
    // Writes 2 × frames samples, both channels, so out must hold that many.
    std::fill(out, out + 2 * frames, notes_on_ > 0 ? level_ : std::int16_t{0});
  }
  std::vector<int> renders;

 private:
  std::int16_t level_;
  int notes_on_ = 0;
};

TEST(GmSfx, QuietEffectsAreBroughtUpToThePeakAndLoudOrSilentOnesStayAsTheyAre) {
  // A quiet effect at 1000 is raised to kGmSfxPeak; one already at the peak or louder stays, and
  // silence stays 0.
  const GmSfxSpec spec = gm_sfx_specs()[0];
  const struct {
    std::int16_t level;
    int peak;
  } rows[] = {{1000, kGmSfxPeak}, {kGmSfxPeak, kGmSfxPeak}, {30000, 30000}, {0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    LevelSynth synth(row.level);
    const auto mono = render_gm_sfx(synth, spec, 48000);
    // The result is mono: the hold plus a 100 ms tail at 48 samples per millisecond.
    EXPECT_EQ(mono.size(), static_cast<std::size_t>(48 * (spec.hold_ms + 100)));
    EXPECT_EQ(peak_of(mono), row.peak);
  }
}

TEST(GmSfx, SendsProgramAndBothNotesAndHoldsAtLeastOneFrame) {
  music_test::RecordingSynth recorder;
  const GmSfxSpec generic = gm_sfx_specs()[2];
  (void)render_gm_sfx(recorder, generic, 48000);
  // Effect 2 sends program 46 on channel index 7 (0xC7), notes 79 and 77 at velocity 127, then
  // both note offs.
  EXPECT_EQ(recorder.sent, (std::vector<music_test::Sent>{
                               {0xC7, 46, 0}, {0x97, 79, 127}, {0x97, 77, 127}, {0x87, 79, 0}, {0x87, 77, 0}}));
  GmSfxSpec short_one = gm_sfx_specs()[0];
  short_one.hold_ms = 0;
  LevelSynth synth(100);
  (void)render_gm_sfx(synth, short_one, 1000);
  // At 1000 Hz a zero hold still renders one frame, followed by the 100 ms tail of 100 frames.
  EXPECT_EQ(synth.renders, (std::vector<int>{1, 100}));
}

// Rings at its level after a note (its note off notwithstanding) until every sound is cut on all 16
// channels; then a tail halves block by block; `endless` keeps ringing whatever it is sent.
class RingingSynth : public PcmMidiSynth {
 public:
  explicit RingingSynth(bool endless) : endless_(endless) {}
  // Any note on sets the level to 1000; controller 120 sets that channel's bit in a 16-bit mask.
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t) override {
    if ((status & 0xF0) == 0x90) level_ = 1000;
    if ((status & 0xF0) == 0xB0 && data1 == 120) cut_channels_ |= 1u << (status & 0x0F);
  }
  void render(int frames, std::int16_t* out) override {
    ++renders;
    // Once all 16 bits are set, each render halves the level by integer division: 1000, 500, 250
    // and so on down to 3 after eight renders.
    if (cut_channels_ == 0xFFFF && !endless_) level_ /= 2;
    std::fill(out, out + 2 * frames, level_);
  }
  int renders = 0;

 private:
  bool endless_;
  std::int16_t level_ = 0;
  unsigned cut_channels_ = 0;
};

// What the effects leave ringing is cut and its tail rendered away, so that the next render is silent;
// a synthesizer that never falls silent is given up on after five seconds.
TEST(GmSfx, WhatTheEffectsLeaveRingingIsSilencedAfterThem) {
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless);
    RingingSynth synth(endless);
    (void)render_gm_sfx(synth, gm_sfx_specs()[0], 1000);
    const int before = synth.renders;
    silence_after_sfx(synth, 1000);
    std::vector<std::int16_t> next(2);
    // This render is counted as well, hence the -1 below.
    synth.render(1, next.data());
    EXPECT_EQ(next[0] <= 4, !endless);  // within the dither of a real synthesizer
    // 1000 halved eight times reaches 3; five seconds at 1000 Hz are ten blocks of 512 frames.
    EXPECT_EQ(synth.renders - before - 1, endless ? 10 : 8);
  }
}

TEST(Resample, EqualRatesKeepTheSamplesAndHigherSourceRatesGoLinear) {
  const std::vector<std::uint8_t> samples = {128, 255, 0, 128, 64};
  // Unsigned 8-bit centred at 128 maps to (x - 128) × 256, so 255 gives 32512 and 0 gives -32768.
  EXPECT_EQ(resample_u8_sinc(samples, 8000, 8000), (std::vector<std::int16_t>{0, 32512, -32768, 0, -16384}));
  // When the source rate is higher, sinc must give exactly the linear result.
  EXPECT_EQ(resample_u8_sinc(samples, 16000, 8000), resample_u8_linear(samples, 16000, 8000));
  // Halving: every second input; doubling: the midpoints in between.
  EXPECT_EQ(resample_u8_linear(samples, 16000, 8000), (std::vector<std::int16_t>{0, -32768}));
  // Doubling 128, 192 samples at 0, 0.5, 1 and 1.5, giving 0, 8192, 16384 and 16384; the last
  // output holds the final sample.
  EXPECT_EQ(resample_u8_linear({128, 192}, 8000, 16000), (std::vector<std::int16_t>{0, 8192, 16384, 16384}));
  EXPECT_TRUE(resample_u8_sinc({}, 8000, 8000).empty());
  // An empty input or a zero source rate gives an empty result.
  EXPECT_TRUE(resample_u8_linear(samples, 0, 8000).empty());
}

TEST(Resample, LongRecordingsKeepTheirLength) {
  // Past about 97000 outputs at 44100 Hz, source rate x index << 32 no longer fits 64 bits.
  const std::vector<std::uint8_t> samples(400000, 200);
  // Halving 400000 samples gives 200000 outputs, well past that limit; each must be (200 - 128) ×
  // 256 = 18432.
  const auto out = resample_u8_linear(samples, 44100, 22050);
  ASSERT_EQ(out.size(), samples.size() / 2);
  EXPECT_EQ(out.back(), (200 - 128) * 256);
}

TEST(DacSfx, RampsBothEndsAndKeepsTheLength) {
  formats::VocBlock block;
  block.rate = 48000;
  block.samples = {255, 255, 255};
  // At equal rates the ramp zeroes the first and last samples and leaves 32512 in the middle; a
  // zero block rate gives nothing.
  EXPECT_EQ(dac_sfx_samples(block, 48000), (std::vector<std::int16_t>{0, 32512, 0}));
  block.rate = 0;
  EXPECT_TRUE(dac_sfx_samples(block, 48000).empty());
}

TEST(DacSfx, ASoxRecordingComesOutAtTheDeviceRateWithItsPitch) {
  VARDOKE_REQUIRE_TOOL(testkit::have_tool("sox"), "sox is not installed");
  TempDir dir;
  const auto voc = dir.path() / "tone.voc";
  // sox writes 0.2 s of a 441 Hz sine at half volume as unsigned 8-bit mono at 11025 Hz.
  ASSERT_TRUE(testkit::run_tool("sox -n -r 11025 -c 1 -b 8 -e unsigned-integer " + testkit::shell_quote(voc.string()) +
                                " synth 0.2 sine 441 vol 0.5"));
  std::ifstream in(voc, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const auto blocks = formats::parse_voc(bytes);
  ASSERT_FALSE(blocks.empty());
  const auto pcm = dac_sfx_samples(blocks.front(), 44100);
  // The length scales by the rate ratio, here 44100 / 11025 = 4.
  EXPECT_EQ(pcm.size(), blocks.front().samples.size() * 44100 / static_cast<std::size_t>(blocks.front().rate));
  int crossings = 0;
  // Counts sign changes; two per period, divided by the duration in seconds, give the frequency,
  // which must be within 15 Hz.
  for (std::size_t i = 1; i < pcm.size(); ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
  EXPECT_NEAR(crossings / 2.0 / (pcm.size() / 44100.0), 441.0, 15.0);
  EXPECT_NEAR(peak_of(pcm), 16384, 1500);
}

TEST(WavFile, WritesTheHeaderAndTheSamplesLittleEndian) {
  TempDir dir;
  const std::string path = (dir.path() / "a.wav").string();
  ASSERT_TRUE(write_wav(path, std::vector<std::int16_t>{1, -2, 0x1234, 0}, 22050));
  const std::string bytes = testkit::read_text_file(path);
  // RIFF size 44 (36 + 8 data bytes), PCM format 1, two channels, 22050 Hz, byte rate 88200, block
  // align 4 and 16 bits, then a data size of 8 and the samples little-endian, with -2 as FE FF.
  const std::string expected = std::string("RIFF") + std::string("\x2C\0\0\0", 4) + "WAVEfmt " +
                               std::string("\x10\0\0\0\x01\0\x02\0\x22\x56\0\0\x88\x58\x01\0\x04\0\x10\0", 20) + "data" +
                               std::string("\x08\0\0\0\x01\0\xFE\xFF\x34\x12\0\0", 12);
  EXPECT_EQ(bytes, expected);
  // A zero rate and a path inside a missing folder both make write_wav fail.
  EXPECT_FALSE(write_wav(path, std::vector<std::int16_t>{1}, 0));
  EXPECT_FALSE(write_wav((dir.path() / "missing" / "a.wav").string(), std::vector<std::int16_t>{1}, 8000));
}

}  // namespace
}  // namespace vardoke::presentation
