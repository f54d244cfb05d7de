/*
 * Takes the audio variables through `lookup`; VARDOKE_AUDIO_STATS counts only as set or not, and
 * its value is ignored. The program folder comes from core::program_folder, not from `lookup`.
 */
#include "core/program_folder.h"
#include "presentation/audio/audio_config.h"

namespace vardoke::presentation {

AudioEnvironment read_audio_environment(const core::EnvLookup& lookup) {
  AudioEnvironment env;
  env.audio_capture = core::env_value(lookup, "VARDOKE_AUDIO_CAPTURE");
  env.audio_stats = core::env_value(lookup, "VARDOKE_AUDIO_STATS").has_value();
  env.mt32_roms = core::env_value(lookup, "VARDOKE_MT32_ROMS");
  env.soundfont = core::env_value(lookup, "VARDOKE_SOUNDFONT");
  env.home = core::env_value(lookup, "HOME");
  env.local_app_data = core::env_value(lookup, "LOCALAPPDATA");
  env.program_folder = core::program_folder();
  return env;
}

}  // namespace vardoke::presentation
