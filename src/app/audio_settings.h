#pragma once
// The audio system's configuration from the settings of a run.
#include "presentation/audio/audio_config.h"
#include "presentation/play/game_options.h"

namespace vardoke::app {

// Music device, automatic General MIDI, ROM folder, SoundFont and effects backend; the MT-32 model
// when one is set; the environment values the audio system reads. Everything else stays default.
presentation::AudioConfig audio_config_from(const presentation::PresentationOptions& settings);

}  // namespace vardoke::app
