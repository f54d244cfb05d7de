// The audio configuration a session hands the audio system, made from the run options.
#include "presentation/menu/audio_settings.h"

#include <gtest/gtest.h>

#include "presentation/play/game_options.h"

namespace vardoke::presentation {
namespace {

TEST(AudioSettings, ConfigCopiesTheSettingsAndKeepsAutoForAnEmptyModel) {
  GameOptions options;
  options.music_device = "gm-builtin";
  options.music_auto_gm = false;
  options.rom_dir = "/roms";
  options.soundfont = "/sf/gm.sf2";
  options.sfx_backend = "sb";
  options.audio_rate = 22050;
  AudioEnvironment env;
  env.soundfont = "/env/gm.sf2";
  AudioConfig config = audio_config_from(options, env);
  EXPECT_EQ("gm-builtin", config.music_device);
  EXPECT_FALSE(config.music_auto_gm);
  EXPECT_EQ("/roms", config.rom_dir);
  EXPECT_EQ("/sf/gm.sf2", config.soundfont);
  EXPECT_EQ("sb", config.sfx_backend);
  EXPECT_EQ("auto", config.mt32_model);
  EXPECT_EQ(0, config.audio_rate);  // not one of the five: the caller sets it
  EXPECT_EQ(std::optional<std::string>("/env/gm.sf2"), config.env.soundfont);  // the program's, as handed in
  options.mt32_model = "cm32l";
  EXPECT_EQ("cm32l", audio_config_from(options, env).mt32_model);
}

}  // namespace
}  // namespace vardoke::presentation
