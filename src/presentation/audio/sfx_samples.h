#pragma once
// The effects the audio system keeps as finished mono samples at the device rate: the General MIDI
// effects rendered through an in-process synthesizer, and the game's digital recordings.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/voc.h"
#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation {

// One synthesizer effect; channels are 0-based, -1 means no program change or no second note.
struct GmSfxSpec {
  const char* name;
  int channel;
  int note;
  int velocity;
  int program;
  int hold_ms;
  int second_note;
};

std::span<const GmSfxSpec> gm_sfx_specs();

// Quieter synthesizer effects are brought up to this peak.
inline constexpr int kGmSfxPeak = 20000;

// Plays the effect on `synth` (which keeps its program) for its hold time plus a 100 ms tail at
// `rate`; returns the mono mix, brought up to kGmSfxPeak when quieter and not silent.
[[nodiscard]] std::vector<std::int16_t> render_gm_sfx(PcmMidiSynth& synth, const GmSfxSpec& spec, int rate);

// Cuts every sound the effects left on `synth` (a cymbal's ring after its note off) and renders what
// still rings away (the reverb's tail), at most `rate` x 5 frames, so that the next thing heard from it
// starts from silence.
void silence_after_sfx(PcmMidiSynth& synth, int rate);

// A digital recording at the device rate, with 2 ms ramps at both ends against clicks; empty when the
// block has no samples or no rate.
[[nodiscard]] std::vector<std::int16_t> dac_sfx_samples(const formats::VocBlock& block, int rate);

}  // namespace vardoke::presentation
