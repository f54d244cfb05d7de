// The session's audio system plays the volumes the player left in the menus from its first sound.
#include <gtest/gtest.h>

#include "formats/archive_set.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/platform/session_audio.h"

namespace vardoke::presentation {
namespace {

TEST(SessionAudio, SavedVolumesReplaceTheModesDefaults) {
  struct Case {
    const char* name;
    bool enhanced;
    int music_volume, sfx_volume;
    float music_gain, sfx_gain;
  } cases[] = {
      {"classic defaults", false, -1, -1, 1.0f, 1.0f},
      {"enhanced defaults", true, -1, -1, 0.6f, 1.0f},
      {"both saved", true, 30, 55, 0.3f, 0.55f},
      {"music only", false, 0, -1, 0.0f, 1.0f},
      {"effects only", true, -1, 100, 0.6f, 1.0f},
  };
  const formats::ArchiveSet archives;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameOptions options;
    options.enhanced = c.enhanced;
    options.music_device = "none";
    options.sfx_backend = "none";
    options.music_volume = c.music_volume;
    options.sfx_volume = c.sfx_volume;
    const auto audio = open_session_audio(options, archives, AudioEnvironment{});
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->gains().music, c.music_gain);
    EXPECT_FLOAT_EQ(audio->gains().sfx, c.sfx_gain);
  }
}

}  // namespace
}  // namespace vardoke::presentation
