#pragma once
// How the audio system makes its music backends: the MT-32 emulation, the SoundFont search and
// synthesizer, and the host MIDI client; and how it opens its output device. The program uses the real ones; tests put stand-ins in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "presentation/audio/audio_config.h"
#include "presentation/audio/midi_out_client.h"
#include "presentation/audio/pcm_midi_synth.h"

struct SDL_AudioSpec;

namespace vardoke::presentation {

struct AudioBackends {
  std::function<std::unique_ptr<PcmMidiSynth>(const std::string& rom_dir, int rate, const std::string& mt32_model,
                                              const AudioEnvironment& env)>
      make_mt32;
  // Whether the MT-32 emulation library can be loaded at all (the failure line differs).
  std::function<bool()> mt32_library_loads;
  std::function<std::string(const std::string& configured, const AudioEnvironment& env)> find_soundfont;
  std::function<std::unique_ptr<PcmMidiSynth>(const std::string& path, int rate)> make_fluid;
  MidiClientFactory make_midi_client;
  // Opens the default output device as SDL_OpenAudioDevice does (0 on failure, the reason in
  // SDL_GetError); empty means SDL's own.
  std::function<std::uint32_t(const SDL_AudioSpec& want, SDL_AudioSpec& have)> open_output;
};

// libmt32emu (loaded at run time), FluidSynth with the SoundFont search, RtMidi.
AudioBackends system_audio_backends();
// A client of the host's MIDI system through RtMidi.
std::unique_ptr<MidiOutClient> make_rtmidi_client();

}  // namespace vardoke::presentation
