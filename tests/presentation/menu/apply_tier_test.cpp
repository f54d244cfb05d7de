// Apply tiers against the running display, and the settings that change at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/audio/sdl_audio.h"
#include "presentation/display/window.h"
#include "presentation/menu/apply_tier.h"
#include "presentation/menu/live_settings.h"

namespace vardoke::presentation {
namespace {

// Gives a readable name for the failure message; a value outside the three enumerators gives "?".
const char* tier_name(ApplyTier t) {
  switch (t) {
    case ApplyTier::Live: return "Live";
    case ApplyTier::Rebuild: return "Rebuild";
    case ApplyTier::NextLaunch: return "NextLaunch";
  }
  return "?";
}

TEST(ApplyTier, AgainstTheRunningSettings) {
  // The fields read as enhanced, hd_profile, render_scale, music_device and sfx_backend, going by
  // the keys each case changes.
  const DisplaySettings smooth4{true, "smooth", 4, "auto", "auto"};
  const DisplaySettings classic{false, "smooth", 4, "auto", "auto"};
  const DisplaySettings native{true, "native", 4, "opl", "sb-dac"};
  // In these cases a value equal to the running one is NextLaunch, as are music_auto_gm and
  // rom_dir. A display change that alters the effective scale is Rebuild and one that keeps it is
  // Live. Device changes are Rebuild, and volumes, window, filter, vsync and bindings are Live.
  // Smooth caps at 4, so 6 keeps 4, and "abc" changes nothing; with enhanced off or a native
  // profile both sides scale 1.
  struct Case {
    DisplaySettings running;
    const char* key;
    const char* value;
    ApplyTier tier;
  } cases[] = {
      {smooth4, "hd_profile", "xbrz", ApplyTier::Live},          // 4 stays 4
      {smooth4, "hd_profile", "native", ApplyTier::Rebuild},     // 4 becomes 1
      {smooth4, "hd_profile", "smooth", ApplyTier::NextLaunch},  // unchanged
      {smooth4, "render_scale", "6", ApplyTier::NextLaunch},     // smooth stops at 4
      {smooth4, "render_scale", "3", ApplyTier::Rebuild},
      {smooth4, "render_scale", "abc", ApplyTier::NextLaunch},
      {smooth4, "render_scale", "4", ApplyTier::NextLaunch},
      {smooth4, "enhanced", "false", ApplyTier::Rebuild},
      {classic, "hd_profile", "xbrz", ApplyTier::NextLaunch},  // both scales 1
      {classic, "enhanced", "1", ApplyTier::Rebuild},
      {native, "enhanced", "false", ApplyTier::NextLaunch},  // both scales 1
      {native, "music_device", "opl", ApplyTier::NextLaunch},
      {native, "music_device", "gm-builtin", ApplyTier::Rebuild},
      {native, "sfx_backend", "sb-dac", ApplyTier::NextLaunch},
      {native, "sfx_backend", "opl", ApplyTier::Rebuild},
      {native, "music_auto_gm", "false", ApplyTier::NextLaunch},
      {native, "rom_dir", "/roms", ApplyTier::NextLaunch},
      {native, "music_volume", "40", ApplyTier::Live},
      {native, "fullscreen", "1", ApplyTier::Live},
      {native, "aspect", "4:3", ApplyTier::Live},
      {native, "pad_deadzone", "12000", ApplyTier::Live},
      {native, "output_filter", "sharp", ApplyTier::Live},
      {native, "smooth_vsync", "off", ApplyTier::Live},
      {native, "key_left", "Q,A", ApplyTier::Live},
      {native, "pad_jump", "b", ApplyTier::Live},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(tier_name(classify_change_tier(c.key, c.value, c.running)), tier_name(c.tier))
        << c.key << "=" << c.value;
  }
}

TEST(LiveSettings, VolumeTexts) {
  struct Case {
    const char* text;
    float percent;
  } cases[] = {
      {"75", 75.0f}, {"  40.5xyz", 40.5f}, {"abc", 100.0f}, {"", 100.0f},      {"inf", 100.0f},
      {"nan", 100.0f}, {"1e99", 100.0f},   {"+20", 20.0f},  {"0", 0.0f},       {"12,5", 12.0f},
  };
  // Leading spaces and a plus sign are accepted and text after the number is ignored, so "12,5"
  // gives 12; empty, non-numeric, infinite, NaN and 1e99 inputs fall back to 100.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(parse_volume_percent(c.text), c.percent) << c.text;
}

TEST(LiveSettings, VolumesReachTheMixer) {
  AudioConfig config;
  // An offline SdlAudio with devices "none" is enough to read gains. A percent becomes a fraction,
  // 75 to 0.75, and an unparsable one gives 1.0. Each volume key sets only its own gain. Without
  // audio the call returns false, as do fullscreen and aspect without a window.
  config.offline = true;
  config.music_device = "none";
  config.sfx_backend = "none";
  SdlAudio audio(config);
  EXPECT_TRUE(apply_live_setting("music_volume", "75", &audio, nullptr, false));
  EXPECT_FLOAT_EQ(audio.gains().music, 0.75f);
  EXPECT_TRUE(apply_live_setting("music_volume", "abc", &audio, nullptr, false));
  EXPECT_FLOAT_EQ(audio.gains().music, 1.0f);
  EXPECT_TRUE(apply_live_setting("sfx_volume", "40", &audio, nullptr, false));
  EXPECT_FLOAT_EQ(audio.gains().sfx, 0.4f);
  EXPECT_FLOAT_EQ(audio.gains().music, 1.0f);
  EXPECT_FALSE(apply_live_setting("music_volume", "50", nullptr, nullptr, false));
  EXPECT_FALSE(apply_live_setting("fullscreen", "1", &audio, nullptr, false));
  EXPECT_FALSE(apply_live_setting("aspect", "4:3", &audio, nullptr, false));
}

// sharp_output is a shared global, which this test leaves false; only the exact text "sharp" sets
// it, so "Sharp" turns it off.
TEST(LiveSettings, OutputFilterNeedsNothing) {
  EXPECT_TRUE(apply_live_setting("output_filter", "sharp", nullptr, nullptr, false));
  EXPECT_TRUE(sharp_output);
  EXPECT_TRUE(apply_live_setting("output_filter", "Sharp", nullptr, nullptr, false));
  EXPECT_FALSE(sharp_output);
}

TEST(LiveSettings, OnlyOneMeansFullscreen) {
  // The dummy driver lets a window be created without a display.
  ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 320, 200, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_TRUE(apply_live_setting("fullscreen", "1", nullptr, window, false));
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  // Only "1" turns desktop fullscreen on; "true" is accepted but clears the fullscreen flag.
  EXPECT_TRUE(apply_live_setting("fullscreen", "true", nullptr, window, false));
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vardoke::presentation
