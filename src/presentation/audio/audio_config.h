#pragma once
// What the audio system is built from: the sound settings of a run, and the few environment values
// the audio code honours, read once at the program's edge and handed in.
#include <optional>
#include <string>

#include "core/env_text.h"

namespace vardoke::presentation {

// Environment values the audio system uses. An unset variable is nullopt; set-but-empty is "".
struct AudioEnvironment {
  std::optional<std::string> audio_capture;  // VARDOKE_AUDIO_CAPTURE: WAV capture of everything mixed
  bool audio_stats = false;                  // VARDOKE_AUDIO_STATS set (any value): "audio-stats:" line
  std::optional<std::string> mt32_roms;      // VARDOKE_MT32_ROMS: a ROM folder to search
  std::optional<std::string> soundfont;      // VARDOKE_SOUNDFONT: a SoundFont file
  std::optional<std::string> home;           // HOME
  std::optional<std::string> local_app_data;  // LOCALAPPDATA
  std::string program_folder;                 // the program's own folder; empty when unknown
};

// Reads the variables above through `lookup` (the program passes std::getenv where it starts, once;
// tests pass a table), and finds the program's folder.
[[nodiscard]] AudioEnvironment read_audio_environment(const core::EnvLookup& lookup);

struct AudioConfig {
  std::string music_device = "auto";
  bool music_auto_gm = true;
  std::string rom_dir;
  std::string soundfont;
  std::string sfx_backend = "auto";
  int audio_rate = 0;    // Hz, 0 = the default 48000
  int audio_buffer = 0;  // frames, 0 = the default 2048
  std::string midi_port;
  bool offline = false;  // open no audio device
  std::string mt32_model = "auto";
  AudioEnvironment env;  // what the program read where it started, handed down
};

}  // namespace vardoke::presentation
