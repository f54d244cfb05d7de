// The settings the menus change while the game runs.
#include "presentation/session/live_settings.h"

#include <gtest/gtest.h>

namespace vardoke::presentation {
namespace {

// The menus' changes of the smooth-motion settings take effect at once; anything out of range, or
// another key, leaves the options as they were.
TEST(GameOptions, LiveSmoothSettingsTakeTheMenusChanges) {
  GameOptions options;
  const struct {
    const char* key;
    const char* value;
    int subframes;
    bool vsync_off;
  } steps[] = {
      {"smooth_subframes", "5", 5, false},  {"smooth_vsync", "off", 5, true},
      {"cheat.god", "on", 5, true},         {"smooth_subframes", "13", 5, true},
      {"smooth_subframes", "-1", 5, true},  {"smooth_subframes", "x", 5, true},
      {"smooth_vsync", "sometimes", 5, true}, {"smooth_subframes", "0", 0, true},
      {"smooth_subframes", "12", 12, true}, {"smooth_vsync", "auto", 12, false},
  };
  for (const auto& step : steps) {
    take_live_setting(options, step.key, step.value);
    EXPECT_EQ(options.smooth_subframes, step.subframes) << step.key << "=" << step.value;
    EXPECT_EQ(options.smooth_vsync_off, step.vsync_off) << step.key << "=" << step.value;
  }
}

}  // namespace
}  // namespace vardoke::presentation
