/*
 * Turns effects into finished mono 16-bit samples at the device rate. render_gm_sfx drives a
 * shared PcmMidiSynth through note on, hold, note off and a tail, folds the stereo to mono and
 * lifts quiet results. silence_after_sfx then cuts that synthesizer's channels and renders its
 * ringing away, so whatever plays on it next starts from silence. dac_sfx_samples resamples an
 * 8-bit recording and ramps both its ends.
 */
#include "presentation/audio/sfx_samples.h"

#include <algorithm>
#include <cstdlib>

#include "presentation/audio/resample.h"

namespace vardoke::presentation {
namespace {

constexpr int kTailMs = 100;
constexpr int kRampMs = 2;
// Rendering away what still rings after the effects: in blocks of this many frames, until a block
// stays within the synthesizer's dither, for at most this many seconds.
constexpr int kQuietBlock = 512;
constexpr int kQuietPeak = 4;
constexpr int kQuietMaxSeconds = 5;
constexpr std::uint8_t kAllSoundOff = 120;

std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

std::vector<std::int16_t> render_gm_sfx(PcmMidiSynth& synth, const GmSfxSpec& spec, int rate) {
  if (rate <= 0) return {};
  // The 64-bit product keeps rate times milliseconds from overflowing; at 48000 Hz the tail is
  // 4800 frames.
  const int tail = static_cast<int>(std::int64_t{rate} * kTailMs / 1000);
  int hold = static_cast<int>(std::int64_t{rate} * spec.hold_ms / 1000);
  // A hold of zero, a negative hold or a one-frame hold all become one frame, so the note-on is
  // always rendered before its note-off.
  if (hold < 2) hold = 1;
  std::vector<std::int16_t> stereo(2 * static_cast<std::size_t>(hold + tail), 0);
  const std::uint8_t channel = byte(spec.channel);
  if (spec.program >= 0) synth.send(byte(0xC0 | channel), byte(spec.program), 0);
  synth.send(byte(0x90 | channel), byte(spec.note), byte(spec.velocity));
  if (spec.second_note >= 0) synth.send(byte(0x90 | channel), byte(spec.second_note), byte(spec.velocity));
  synth.render(hold, stereo.data());
  synth.send(byte(0x80 | channel), byte(spec.note), 0);
  if (spec.second_note >= 0) synth.send(byte(0x80 | channel), byte(spec.second_note), 0);
  // The tail goes into the buffer right after the held part; it is empty only for rates below 10
  // Hz.
  if (tail > 0) synth.render(tail, stereo.data() + 2 * static_cast<std::size_t>(hold));

  std::vector<std::int16_t> mono(static_cast<std::size_t>(hold + tail));
  int peak = 0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    // The two channels are averaged in int, so their sum cannot overflow before the halving.
    mono[i] = static_cast<std::int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
    peak = std::max(peak, std::abs(static_cast<int>(mono[i])));
  }
  // Example: peak 5000 gives samples times 20000 / 5000, that is times 4; a silent result (peak 0)
  // and one already at or above kGmSfxPeak are left as they are.
  if (peak >= 1 && peak < kGmSfxPeak) {
    for (std::int16_t& s : mono) s = static_cast<std::int16_t>(std::clamp(s * kGmSfxPeak / peak, -32768, 32767));
  }
  return mono;
}

void silence_after_sfx(PcmMidiSynth& synth, int rate) {
  // Controller 120 (All Sound Off) is sent on all 16 channels, which stops even notes whose
  // note-off has already passed.
  for (int channel = 0; channel < 16; ++channel) synth.send(byte(0xB0 | channel), kAllSoundOff, 0);
  std::vector<std::int16_t> block(2 * kQuietBlock);
  // At 48000 Hz the limit is 240000 frames, so at most 469 blocks of 512; the loop returns at the
  // first block whose every sample lies within ±4.
  for (std::int64_t done = 0; done < std::int64_t{rate} * kQuietMaxSeconds; done += kQuietBlock) {
    synth.render(kQuietBlock, block.data());
    if (std::all_of(block.begin(), block.end(), [](std::int16_t s) { return std::abs(static_cast<int>(s)) <= kQuietPeak; })) {
      return;
    }
  }
}

std::vector<std::int16_t> dac_sfx_samples(const formats::VocBlock& block, int rate) {
  if (block.rate <= 0 || block.samples.empty()) return {};
  // The codec byte is not examined: the game's recordings are all unsigned 8-bit PCM.
  std::vector<std::int16_t> pcm = resample_u8_sinc(block.samples, block.rate, rate);
  if (pcm.empty()) return {};
  const std::size_t count = pcm.size();
  // At 48000 Hz each ramp is 96 frames; the count / 2 cap keeps the two ramps of a very short
  // recording from overlapping. The gain is i / r, so the first and the last sample become 0.
  const std::size_t r = std::min(count / 2, static_cast<std::size_t>(std::int64_t{rate} * kRampMs / 1000));
  for (std::size_t i = 0; i < r; ++i) {
    const double gain = static_cast<double>(i) / static_cast<double>(r);
    pcm[i] = static_cast<std::int16_t>(pcm[i] * gain);
    pcm[count - 1 - i] = static_cast<std::int16_t>(pcm[count - 1 - i] * gain);
  }
  return pcm;
}

}  // namespace vardoke::presentation
