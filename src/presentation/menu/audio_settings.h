#pragma once
// The audio system's configuration from the settings of a run, for everything that opens one: the
// session, the tool modes and the options that reopen the audio.
#include "presentation/audio/audio_config.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

// Music device, automatic General MIDI, ROM folder, SoundFont and effects backend; the MT-32 model
// when one is set; the environment values the audio system reads, as the program read them where it
// started. Everything else stays default.
AudioConfig audio_config_from(const PresentationOptions& settings, const AudioEnvironment& env);

}  // namespace vardoke::presentation
