#pragma once
// The MT-32 / CM-32L emulation through libmt32emu, loaded at run time: the library is not packaged
// here, so the program declares the few C functions it calls itself. No library, no symbol or no ROM
// pair: no synthesizer, and the backend selection falls back.
#include <memory>
#include <string>
#include <vector>

#include "presentation/audio/audio_config.h"
#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation {

// Library file names tried in order.
inline const std::vector<std::string> kMt32LibraryNames = {"libmt32emu.so.2", "libmt32emu.so"};

// Whether one of the libraries loads and has every function used.
bool mt32_library_loads(const std::vector<std::string>& library_names = kMt32LibraryNames);

// Searches the ROM folders for the model's pairs (folders first), prints "mt32: ROM from FOLDER" for
// the pair it takes, and opens the synthesizer at `rate`.
std::unique_ptr<PcmMidiSynth> make_mt32_synth(const std::string& rom_dir, int rate, const std::string& mt32_model,
                                              const AudioEnvironment& env,
                                              const std::vector<std::string>& library_names = kMt32LibraryNames);

}  // namespace vardoke::presentation
