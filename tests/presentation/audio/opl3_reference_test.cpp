// Statistical comparison of our chip against an independent emulator (libadplug's build of an older
// cycle-exact design). The two differ in their envelope generators, so they are compared on measured
// properties of the same register scripts, not sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "opl_voices.h"
#include "presentation/audio/opl3_chip.h"
#include "presentation/audio/opl3_tables.h"
#include "presentation/audio/opl3_waveform.h"
#include "signal_stats.h"
#include "support/external_tool.h"
#include "support/opl_script.h"

#if VARDOKE_HAVE_ADPLUG
// The library's header has no C linkage guards of its own.
extern "C" {
#include <adplug/nukedopl.h>
}
#endif

namespace vardoke::presentation {
namespace {

namespace st = signal_stats;
using opl_test::add_note;
using opl_test::add_voice;
using opl_test::kMuteOperator;
using opl_test::OplOperator;
using testkit::opl_wait_ms;
using testkit::opl_write;
using testkit::OplScript;

constexpr int kRate = 48000;

// For example, 100 ms gives 4800 frames at 48000 Hz.
double ms_frames(double ms) { return ms * kRate / 1000.0; }

#if VARDOKE_HAVE_ADPLUG
// The C emulator is wrapped in the same write and next_frame calls as our chip, so the same
// rendering helper drives both.
class ReferenceChip {
 public:
  explicit ReferenceChip(int rate) : chip_(std::make_unique<opl3_chip>()) {
    OPL3_Reset(chip_.get(), static_cast<Bit32u>(rate));
  }
  void write(std::uint16_t reg, std::uint8_t value) { OPL3_WriteReg(chip_.get(), reg, value); }
  void next_frame(std::int16_t out[4]) {
    Bit16s lr[2];
    OPL3_GenerateResampled(chip_.get(), lr);
    out[0] = lr[0];
    out[1] = lr[1];
    // The reference produces only two outputs. Outputs 2 and 3 are zeroed so its frames have the
    // same four-output layout as ours.
    out[2] = 0;
    out[3] = 0;
  }

 private:
  std::unique_ptr<opl3_chip> chip_;
};
#endif

struct Pair {
  std::vector<std::int16_t> ours;
  std::vector<std::int16_t> reference;
};

// Renders the script through both emulators; with VARDOKE_OPL_WAV_DIR set, both renders are kept as WAVs.
Pair render_both([[maybe_unused]] const OplScript& script, [[maybe_unused]] const std::string& name) {
  Pair p;
#if VARDOKE_HAVE_ADPLUG
  std::filesystem::path ours_wav;
  std::filesystem::path reference_wav;
  // An unset or empty VARDOKE_OPL_WAV_DIR leaves both paths empty, and then no WAV is written.
  if (const char* dir = std::getenv("VARDOKE_OPL_WAV_DIR"); dir != nullptr && *dir != '\0') {
    ours_wav = std::filesystem::path(dir) / (name + "_ours.wav");
    reference_wav = std::filesystem::path(dir) / (name + "_reference.wav");
  }
  auto chip = std::make_unique<Opl3Chip>();
  chip->reset(kRate);
  p.ours = testkit::render_opl_script(*chip, script, kRate, ours_wav);
  ReferenceChip reference(kRate);
  p.reference = testkit::render_opl_script(reference, script, kRate, reference_wav);
#endif
  return p;
}

#if VARDOKE_HAVE_ADPLUG
#define SKIP_WITHOUT_REFERENCE()
#else
// Without libadplug every test using this macro is skipped at its first line instead of failing on
// empty renders.
#define SKIP_WITHOUT_REFERENCE() VARDOKE_REQUIRE_TOOL(false, "libadplug (libadplug-dev) not found: reference comparison skipped")
#endif

// The result is positive when a is above b. For example, a = 2b gives 1200.
double cents(double a, double b) { return 1200.0 * std::log2(a / b); }

// Frequency a note should have: the phase moves (F-number << block >> 1) * multiplier / 2 per native
// frame over a period of 2^19, and at an output rate the chip runs rate_ratio / 1024 native frames per
// output frame.
double expected_hz(int fnumber, int block, int multiplier2) {
  // The integer division truncates the rate ratio as the chip does, so native_rate is the
  // effective rate at which native frames are consumed.
  const double native_rate = kRate * 1024.0 / (kRate * 1024 / Opl3Chip::kNativeRate);
  // multiplier2 is twice the multiple, so multiple 0 (a half) becomes 1. For example, "mult5":
  // 0x157 << 3 = 2744, halved to 1372, times 10, halved again gives 6860 per native frame.
  const double step = std::floor(std::floor((fnumber << block) / 2.0) * multiplier2 / 2.0);
  return step * native_rate / 524288.0;
}

// --- Pitch of sustained tones -------------------------------------------------------------------------

struct PitchCase {
  const char* name;
  int fnumber, block, multiple, multiplier2;
};

class OplReferencePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(OplReferencePitch, PeakWithinTwoCents) {
  SKIP_WITHOUT_REFERENCE();
  const PitchCase c = GetParam();
  OplScript s;
  const OplOperator carrier{static_cast<std::uint8_t>(0x20 | c.multiple), 0x00, 0xF0, 0x07, 0};
  add_voice(s, 0, kMuteOperator, carrier, 0x01);
  add_note(s, 0, c.fnumber, c.block, true);
  s.push_back(opl_wait_ms(1600, kRate));
  const Pair p = render_both(s, std::string("pitch_") + c.name);
  // Skipping the first 100 ms drops the attack. 65536 frames last about 1365 ms, so the window
  // ends before the 1600 ms note does.
  const std::size_t from = static_cast<std::size_t>(ms_frames(100));
  const auto ours = st::left(p.ours, from, 65536);
  const auto ref = st::left(p.reference, from, 65536);
  const double f_ours = st::peak_frequency(ours, kRate);
  const double f_ref = st::peak_frequency(ref, kRate);
  const double f_expected = expected_hz(c.fnumber, c.block, c.multiplier2);
  RecordProperty("hz_ours", std::to_string(f_ours));
  RecordProperty("hz_reference", std::to_string(f_ref));
  // Both bounds are 2 cents: one against the reference and one against the formula, so a shared
  // error in both chips would still be caught.
  EXPECT_LT(std::abs(cents(f_ours, f_ref)), 2.0) << f_ours << " Hz vs " << f_ref << " Hz";
  EXPECT_LT(std::abs(cents(f_ours, f_expected)), 2.0) << f_ours << " Hz vs expected " << f_expected << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Table, OplReferencePitch,
                         ::testing::Values(PitchCase{"a4", 0x244, 4, 1, 2}, PitchCase{"low", 0x1C0, 2, 1, 2},
                                           PitchCase{"high", 0x3FF, 6, 1, 2}, PitchCase{"mult2", 0x200, 3, 2, 4},
                                           PitchCase{"mult5", 0x157, 3, 5, 10},
                                           PitchCase{"mult0", 0x300, 5, 0, 1}, PitchCase{"block7", 0x100, 7, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Steady level of one operator ----------------------------------------------------------------------

class OplReferenceLevel : public ::testing::TestWithParam<int> {};

TEST_P(OplReferenceLevel, SteadyPeakMatches) {
  SKIP_WITHOUT_REFERENCE();
  const int tl = GetParam();
  OplScript s;
  add_voice(s, 0, kMuteOperator, OplOperator{0x21, static_cast<std::uint8_t>(tl), 0xF0, 0x07, 0}, 0x01);
  add_note(s, 0, 0x244, 4, true);
  s.push_back(opl_wait_ms(300, kRate));
  const Pair p = render_both(s, "level_tl" + std::to_string(tl));
  const std::size_t from = static_cast<std::size_t>(ms_frames(50));
  // The 200 ms window starts at 50 ms, after the attack, and ends within the 300 ms note.
  const std::size_t count = static_cast<std::size_t>(ms_frames(200));
  const double ours = st::peak_abs(st::left(p.ours, from, count));
  const double ref = st::peak_abs(st::left(p.reference, from, count));
  // Each total-level step lowers the level by 0.75 dB, and 6.02 dB halves it. For example, tl = 8
  // is 6 dB, giving about 2045.
  const double expected = 4084.0 * std::exp2(-tl * 0.75 / 6.02);  // 0.75 dB per step
  // The +2 absorbs rounding at the quiet end, where 2 % of the peak is only a few units.
  EXPECT_NEAR(ours, ref, 0.02 * ref + 2) << "total level " << tl;
  EXPECT_NEAR(ours, expected, 0.03 * expected + 2);
  EXPECT_NEAR(st::rms(st::left(p.ours, from, count)), st::rms(st::left(p.reference, from, count)), 0.02 * ref);
}

INSTANTIATE_TEST_SUITE_P(Table, OplReferenceLevel, ::testing::Values(0, 4, 8, 16, 32, 48));

// --- Timbre: waveforms and feedback ---------------------------------------------------------------------

struct TimbreCase {
  std::string name;
  bool opl3;
  int waveform;
  int feedback;  // of the modulator, which sounds alone in additive mode
};

class OplReferenceTimbre : public ::testing::TestWithParam<TimbreCase> {};

TEST_P(OplReferenceTimbre, HarmonicProfileMatches) {
  SKIP_WITHOUT_REFERENCE();
  const TimbreCase c = GetParam();
  OplScript s;
  if (c.opl3) s.push_back(opl_write(0x105, 1));
  // 0x20 in register 0x01 allows waveform selection in OPL2 mode, so waves 0..3 are not forced
  // back to the sine.
  s.push_back(opl_write(0x01, 0x20));
  const OplOperator sounding{0x21, 0x00, 0xF0, 0x07, static_cast<std::uint8_t>(c.waveform)};
  // In OPL3 mode, 0x30 routes the voice to the left and right outputs, which are the two read
  // here. Bit 0 selects additive connection, so each operator reaches the output directly.
  const std::uint8_t c0 = static_cast<std::uint8_t>(0x01 | (c.feedback << 1) | (c.opl3 ? 0x30 : 0));
  if (c.feedback > 0) {
    // With feedback, the measured operator is the modulator. The carrier is kept silent by its
    // total level 0x3F, so only the self-modulated modulator is heard.
    add_voice(s, 0, sounding, OplOperator{0x01, 0x3F, 0x00, 0xFF, 0}, c0);
  } else {
    add_voice(s, 0, kMuteOperator, sounding, c0);
  }
  const int fnumber = 0x244;
  const int block = 3;
  add_note(s, 0, fnumber, block, true);
  s.push_back(opl_wait_ms(800, kRate));
  const Pair p = render_both(s, "timbre_" + c.name);
  const std::size_t from = static_cast<std::size_t>(ms_frames(50));
  // 32768 frames from 50 ms end at about 733 ms, inside the 800 ms note.
  const auto ours = st::left(p.ours, from, 32768);
  const auto ref = st::left(p.reference, from, 32768);
  const double f0 = expected_hz(fnumber, block, 2);

  // This fails fatally if the reference is almost silent, because the dB ratios below would then
  // divide by near-zero magnitudes.
  ASSERT_GT(st::rms(ref), 100);
  EXPECT_NEAR(st::rms(ours), st::rms(ref), 0.03 * st::rms(ref));
  const st::Spectrum so = st::spectrum(ours, kRate);
  const st::Spectrum sr = st::spectrum(ref, kRate);
  double top = 0;
  // top is the strongest of the first twelve reference harmonics. The -40 dB cut below is taken
  // relative to it.
  for (int h = 1; h <= 12; ++h) top = std::max(top, st::magnitude_near(sr, h * f0));
  for (int h = 1; h <= 12; ++h) {
    const double mo = st::magnitude_near(so, h * f0);
    const double mr = st::magnitude_near(sr, h * f0);
    if (mr < top * 0.01) {  // harmonics below -40 dB only need to stay small
      EXPECT_LT(mo, top * 0.02) << "harmonic " << h;
      continue;
    }
    // Harmonics that carry real energy must match the reference within 0.5 dB.
    EXPECT_NEAR(20 * std::log10(mo / mr), 0.0, 0.5) << "harmonic " << h;
  }
  EXPECT_NEAR(st::spectral_centroid(so), st::spectral_centroid(sr), 0.03 * st::spectral_centroid(sr));
}

std::vector<TimbreCase> timbre_cases() {
  std::vector<TimbreCase> cases;
  // Waveforms 4..7 run in OPL3 mode and 0..3 in OPL2 mode. The seven feedback cases then follow,
  // all on waveform 0 in OPL2 mode, making fifteen cases.
  for (int w = 0; w < 8; ++w) cases.push_back({"wave" + std::to_string(w), w >= 4, w, 0});
  for (int fb = 1; fb <= 7; ++fb) cases.push_back({"feedback" + std::to_string(fb), false, 0, fb});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, OplReferenceTimbre, ::testing::ValuesIn(timbre_cases()),
                         [](const auto& info) { return info.param.name; });

// --- Envelope shapes: attack, decay and release durations, silence after key-off -------------------------

struct EnvelopeCase {
  const char* name;
  int attack, decay, sustain, release;
  bool sustaining, key_scale_rate;
  double hold_ms, tail_ms;
};

struct EnvelopeTimes {
  // -1 marks a duration that was not measured. close(-1, -1) still passes, since 0 <= 0.05 * -1 +
  // 1.5.
  double attack_ms = -1, decay_ms = -1, release_ms = -1, steady = 0;
};

constexpr std::size_t kEnvelopeBlock = 32;  // 0.67 ms at 48000 Hz
// For example, 10 blocks give 6.67 ms.
double block_ms(long blocks) { return static_cast<double>(blocks) * kEnvelopeBlock * 1000.0 / kRate; }

EnvelopeTimes measure_envelope(const std::vector<std::int16_t>& stereo, const EnvelopeCase& c) {
  const auto signal = st::left(stereo, 0, stereo.size() / 2);
  const auto env = st::block_envelope(signal, kEnvelopeBlock);
  // The key-off is counted in envelope blocks. The peak is taken only over the blocks before it.
  const auto key_off = static_cast<long>(ms_frames(c.hold_ms) / kEnvelopeBlock);
  const std::span<const double> held(env.data(), static_cast<std::size_t>(key_off));
  const double peak = *std::max_element(held.begin(), held.end());
  EnvelopeTimes t;
  // The attack ends at the first block that reaches 90 % of the peak.
  const long attack_end = st::first_crossing(env, 0, 0.9 * peak, true);
  t.attack_ms = block_ms(attack_end);
  // The level just before key-off, averaged over 20 ms.
  const auto window = static_cast<long>(ms_frames(20) / kEnvelopeBlock);
  double steady = 0;
  for (long i = key_off - window; i < key_off; ++i) steady += env[static_cast<std::size_t>(i)];
  t.steady = steady / static_cast<double>(window);
  // Decay is measured only when the level falls clearly, below 70 % of the peak. The "organ" case,
  // whose sustain level stays near the peak, leaves it at -1.
  if (c.sustaining && t.steady < 0.7 * peak) {
    // Halfway, in decibels, from the peak to the sustain level.
    const long decay_end = st::first_crossing(env, static_cast<std::size_t>(attack_end), std::sqrt(peak * t.steady), false);
    t.decay_ms = decay_end < 0 ? -1 : block_ms(decay_end - attack_end);
  } else if (!c.sustaining) {
    // A non-sustaining envelope falls through the decay and on at the release rate while keyed: time to -40 dB.
    const long decay_end = st::first_crossing(env, static_cast<std::size_t>(attack_end), 0.01 * peak, false);
    t.decay_ms = decay_end < 0 ? -1 : block_ms(decay_end - attack_end);
  }
  // A release is measured only from a steady level above 5 % of the peak, and it ends 40 dB below
  // that level.
  if (t.steady > 0.05 * peak) {
    const long release_end = st::first_crossing(env, static_cast<std::size_t>(key_off), 0.01 * t.steady, false);
    t.release_ms = release_end < 0 ? -1 : block_ms(release_end - key_off);
  }
  return t;
}

class OplReferenceEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(OplReferenceEnvelope, DurationsMatch) {
  SKIP_WITHOUT_REFERENCE();
  const EnvelopeCase c = GetParam();
  OplScript s;
  // 0x20 is the sustain bit and 0x10 the key-scale-rate bit; the low nibble, 1, is the multiple.
  const OplOperator carrier{static_cast<std::uint8_t>((c.sustaining ? 0x20 : 0) | (c.key_scale_rate ? 0x10 : 0) | 1),
                            0x00, static_cast<std::uint8_t>((c.attack << 4) | c.decay),
                            static_cast<std::uint8_t>((c.sustain << 4) | c.release), 0};
  add_voice(s, 0, kMuteOperator, carrier, 0x01);
  add_note(s, 0, 0x2AE, 6, true);
  s.push_back(opl_wait_ms(c.hold_ms, kRate));
  add_note(s, 0, 0x2AE, 6, false);
  s.push_back(opl_wait_ms(c.tail_ms, kRate));
  const Pair p = render_both(s, std::string("envelope_") + c.name);
  const EnvelopeTimes ours = measure_envelope(p.ours, c);
  const EnvelopeTimes ref = measure_envelope(p.reference, c);
  // The tolerance is 5 % plus 1.5 ms, about two envelope blocks, to absorb block quantisation.
  auto close = [](double a, double b) { return std::abs(a - b) <= 0.05 * b + 1.5; };
  EXPECT_TRUE(close(ours.attack_ms, ref.attack_ms)) << "attack " << ours.attack_ms << " ms vs " << ref.attack_ms;
  EXPECT_TRUE(close(ours.decay_ms, ref.decay_ms)) << "decay " << ours.decay_ms << " ms vs " << ref.decay_ms;
  if (c.sustaining) {
    // Every sustaining case must show a release in the reference, so the release comparison below
    // does not pass on two unmeasured values.
    EXPECT_GT(ref.release_ms, 0);
  }
  EXPECT_TRUE(close(ours.release_ms, ref.release_ms)) << "release " << ours.release_ms << " ms vs " << ref.release_ms;
  EXPECT_NEAR(ours.steady, ref.steady, 0.05 * ref.steady + 2);
  RecordProperty("attack_ms", std::to_string(ours.attack_ms) + " / " + std::to_string(ref.attack_ms));
  RecordProperty("decay_ms", std::to_string(ours.decay_ms) + " / " + std::to_string(ref.decay_ms));
  RecordProperty("release_ms", std::to_string(ours.release_ms) + " / " + std::to_string(ref.release_ms));

  // Silence after the release: only the one's-complement -1 of silent slots remains.
  const std::size_t tail = static_cast<std::size_t>(ms_frames(100));
  const std::size_t end = p.ours.size() / 2;
  // The last 100 ms of each render must be at most 2 in magnitude.
  EXPECT_LE(st::peak_abs(st::left(p.ours, end - tail, tail)), 2.0);
  EXPECT_LE(st::peak_abs(st::left(p.reference, end - tail, tail)), 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OplReferenceEnvelope,
    ::testing::Values(EnvelopeCase{"slow", 4, 5, 6, 5, true, false, 3000, 3000},
                      EnvelopeCase{"medium", 6, 6, 4, 6, true, false, 2000, 2000},
                      EnvelopeCase{"quick", 8, 8, 2, 8, true, false, 800, 800},
                      EnvelopeCase{"sharp", 10, 7, 8, 9, true, true, 1200, 800},
                      EnvelopeCase{"odd_rates", 7, 9, 3, 7, true, false, 1000, 1500},
                      EnvelopeCase{"percussive", 15, 6, 3, 6, false, false, 2500, 1500},
                      EnvelopeCase{"organ", 15, 0, 0, 7, true, false, 500, 800}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Tremolo and vibrato depth ---------------------------------------------------------------------------

class OplReferenceModulation : public ::testing::TestWithParam<bool> {};

TEST_P(OplReferenceModulation, TremoloDepth) {
  SKIP_WITHOUT_REFERENCE();
  const bool deep = GetParam();
  OplScript s;
  // 0x80 sets the deep tremolo bit of 0xBD; 0x00 leaves the shallow depth.
  s.push_back(opl_write(0xBD, deep ? 0x80 : 0x00));
  // 0xA1 sets tremolo, sustain and multiple 1 on the only sounding operator.
  add_voice(s, 0, kMuteOperator, OplOperator{0xA1, 0x00, 0xF0, 0x07, 0}, 0x01);
  add_note(s, 0, 0x2AE, 5, true);
  s.push_back(opl_wait_ms(2200, kRate));
  const Pair p = render_both(s, deep ? "tremolo_deep" : "tremolo_shallow");
  auto depth_db = [](const std::vector<std::int16_t>& stereo) {
    // Blocks of 256 frames average out the tone but follow the slow tremolo. The window runs from
    // 100 ms to 2100 ms.
    const auto env = st::block_envelope(st::left(stereo, static_cast<std::size_t>(ms_frames(100)),
                                                 static_cast<std::size_t>(ms_frames(2000))), 256);
    return 20 * std::log10(*std::max_element(env.begin(), env.end()) / *std::min_element(env.begin(), env.end()));
  };
  const double ours = depth_db(p.ours);
  const double ref = depth_db(p.reference);
  EXPECT_NEAR(ours, ref, 0.1 * ref) << (deep ? "deep" : "shallow");
  // Besides matching the reference, the depth must be near 4.8 dB (deep) or 1.1 dB (shallow).
  EXPECT_NEAR(ours, deep ? 4.8 : 1.1, deep ? 0.5 : 0.3);
}

TEST_P(OplReferenceModulation, VibratoDepth) {
  SKIP_WITHOUT_REFERENCE();
  const bool deep = GetParam();
  OplScript s;
  s.push_back(opl_write(0xBD, deep ? 0x40 : 0x00));
  // 0x61 sets vibrato, sustain and multiple 1.
  add_voice(s, 0, kMuteOperator, OplOperator{0x61, 0x00, 0xF0, 0x07, 0}, 0x01);
  add_note(s, 0, 0x3FF, 4, true);
  s.push_back(opl_wait_ms(1500, kRate));
  const Pair p = render_both(s, deep ? "vibrato_deep" : "vibrato_shallow");
  auto depth_cents = [](const std::vector<std::int16_t>& stereo) {
    const auto pitch = st::zero_crossing_pitch(
        st::left(stereo, static_cast<std::size_t>(ms_frames(50)), static_cast<std::size_t>(ms_frames(1400))), kRate, 8);
    return cents(*std::max_element(pitch.begin(), pitch.end()), *std::min_element(pitch.begin(), pitch.end()));
  };
  const double ours = depth_cents(p.ours);
  const double ref = depth_cents(p.reference);
  EXPECT_NEAR(ours, ref, 0.15 * ref) << (deep ? "deep" : "shallow");
  // Peak to peak: F-number 0x3FF moves by 7 (deep) or 3 (shallow) steps either way.
  const double expected = cents(1023.0 + (deep ? 7 : 3), 1023.0 - (deep ? 7 : 3));
  EXPECT_NEAR(ours, expected, 0.25 * expected);
}

INSTANTIATE_TEST_SUITE_P(Depth, OplReferenceModulation, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "deep" : "shallow"); });

// --- Rhythm drums: loudness and spectra ------------------------------------------------------------------

struct DrumCase {
  const char* name;
  std::uint8_t key;
  // The reference sounds the top cymbal at the crest of the sine (phase 0x100) where ours takes phase
  // 0x80, and it combines the hi-hat and cymbal phase bits with an older formula; their expected
  // loudness ratio and band tolerance follow from that.
  bool cymbal_phase;
  // The tolerance in dB for each octave band of the spectrum.
  double band_tolerance_db;
};

// Rhythm mode is set first. After 20 ms the one drum bit is keyed for 400 ms, then every drum bit
// is cleared and the script renders a 600 ms tail.
OplScript drum_kit_script(std::uint8_t key) {
  OplScript s;
  s.push_back(opl_write(0xBD, 0x20));
  // Bass drum on channel 6; hi-hat and snare on channel 7; tom-tom and top cymbal on channel 8.
  add_voice(s, 6, OplOperator{0x01, 0x0B, 0xF6, 0x48, 0}, OplOperator{0x01, 0x00, 0xF6, 0x46, 0}, 0x08);
  add_voice(s, 7, OplOperator{0x01, 0x00, 0xF7, 0x37, 0}, OplOperator{0x01, 0x00, 0xF8, 0x47, 0}, 0x00);
  add_voice(s, 8, OplOperator{0x05, 0x00, 0xF6, 0x46, 0}, OplOperator{0x01, 0x00, 0xF5, 0x37, 0}, 0x00);
  add_note(s, 6, 0x158, 2, false);
  add_note(s, 7, 0x1C2, 3, false);
  add_note(s, 8, 0x150, 4, false);
  s.push_back(opl_wait_ms(20, kRate));
  // key holds one drum bit: 0x10 bass, 0x08 snare, 0x04 tom, 0x02 cymbal, 0x01 hi-hat.
  s.push_back(opl_write(0xBD, static_cast<std::uint8_t>(0x20 | key)));
  s.push_back(opl_wait_ms(400, kRate));
  s.push_back(opl_write(0xBD, 0x20));
  s.push_back(opl_wait_ms(600, kRate));
  return s;
}

class OplReferenceDrum : public ::testing::TestWithParam<DrumCase> {};

TEST_P(OplReferenceDrum, LoudnessAndSpectrumMatch) {
  SKIP_WITHOUT_REFERENCE();
  const DrumCase c = GetParam();
  const Pair p = render_both(drum_kit_script(c.key), std::string("drum_") + c.name);
  const std::size_t from = static_cast<std::size_t>(ms_frames(20));
  // The 400 ms window starts at the key-on after the 20 ms lead.
  const std::size_t count = static_cast<std::size_t>(ms_frames(400));
  const auto ours = st::left(p.ours, from, count);
  const auto ref = st::left(p.reference, from, count);
  // For the cymbal, the reference RMS is rescaled by the ratio of the table lookup at phase 0x80
  // to the lookup of 0. Every other drum uses 1.0.
  const double ratio = c.cymbal_phase ? opl3_exponent_lookup(kOpl3LogSine[0x80]) / static_cast<double>(opl3_exponent_lookup(0)) : 1.0;
  const double rms_ref = st::rms(ref) * ratio;
  ASSERT_GT(rms_ref, 100);
  EXPECT_NEAR(st::rms(ours), rms_ref, 0.05 * rms_ref) << c.name;

  const st::Spectrum so = st::spectrum(ours, kRate);
  const st::Spectrum sr = st::spectrum(ref, kRate);
  EXPECT_NEAR(st::spectral_centroid(so), st::spectral_centroid(sr), 0.1 * st::spectral_centroid(sr));
  // Octave bands start at 31 Hz, and the top edge of 24000 Hz is half of kRate.
  const std::vector<double> edges = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 24000};
  const auto bands_ours = st::band_levels_db(so, edges);
  const auto bands_ref = st::band_levels_db(sr, edges);
  for (std::size_t b = 0; b < bands_ref.size(); ++b) {
    if (bands_ref[b] < -20) continue;  // bands far below the strongest one carry little of the sound
    EXPECT_NEAR(bands_ours[b], bands_ref[b], c.band_tolerance_db) << c.name << " band from " << edges[b] << " Hz";
  }

  // Silence once the drum's release has run out: at most the -1 of each silent drum operator, doubled.
  const std::size_t tail = static_cast<std::size_t>(ms_frames(100));
  const std::size_t end = p.ours.size() / 2;
  // The bound of 10 is looser than the 2 used for single tones because several silent drum
  // operators sum.
  EXPECT_LE(st::peak_abs(st::left(p.ours, end - tail, tail)), 10.0);
  EXPECT_LE(st::peak_abs(st::left(p.reference, end - tail, tail)), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Table, OplReferenceDrum,
                         ::testing::Values(DrumCase{"bass", 0x10, false, 2.0}, DrumCase{"snare", 0x08, false, 2.0},
                                           DrumCase{"tom", 0x04, false, 2.0}, DrumCase{"cymbal", 0x02, true, 6.0},
                                           DrumCase{"hihat", 0x01, false, 6.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::presentation
