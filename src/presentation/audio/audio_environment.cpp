#include <cstdlib>

#include "core/program_folder.h"
#include "presentation/audio/audio_config.h"

namespace vardoke::presentation {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

AudioEnvironment read_audio_environment() {
  AudioEnvironment env;
  env.audio_capture = variable("VARDOKE_AUDIO_CAPTURE");
  env.audio_stats = variable("VARDOKE_AUDIO_STATS").has_value();
  env.mt32_roms = variable("VARDOKE_MT32_ROMS");
  env.soundfont = variable("VARDOKE_SOUNDFONT");
  env.home = variable("HOME");
  env.local_app_data = variable("LOCALAPPDATA");
  env.program_folder = core::program_folder();
  return env;
}

}  // namespace vardoke::presentation
