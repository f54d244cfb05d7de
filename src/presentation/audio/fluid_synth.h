#pragma once
// The General MIDI synthesizer: FluidSynth with one SoundFont, every setting but the sample rate and
// the gain (set to match the AdLib music's loudness) left at the library's default.
#include <memory>
#include <string>

#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation {

// None when the synthesizer cannot be made or the SoundFont does not load.
std::unique_ptr<PcmMidiSynth> make_fluid_synth(const std::string& soundfont_path, int rate);

}  // namespace vardoke::presentation
