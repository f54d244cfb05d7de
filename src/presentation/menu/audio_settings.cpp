/*
 * Copies the presentation options' audio fields and the given environment into an AudioConfig. The
 * MT-32 model is copied only when set; otherwise the config keeps whatever model it starts with.
 */
#include "presentation/menu/audio_settings.h"

namespace vardoke::presentation {

AudioConfig audio_config_from(const PresentationOptions& settings, const AudioEnvironment& env) {
  AudioConfig config;
  config.music_device = settings.music_device;
  config.music_auto_gm = settings.music_auto_gm;
  config.rom_dir = settings.rom_dir;
  config.soundfont = settings.soundfont;
  config.sfx_backend = settings.sfx_backend;
  if (!settings.mt32_model.empty()) config.mt32_model = settings.mt32_model;
  config.env = env;
  return config;
}

}  // namespace vardoke::presentation
