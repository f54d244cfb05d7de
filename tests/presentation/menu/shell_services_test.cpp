// What the menus, the boss arenas and the audio take from the application shell, reached from the
// presentation libraries: the run options, the audio configuration, the profiles, the button layouts,
// the display panel, the two number parsers, the bug-report folder and the upscaler ids.
#include <gtest/gtest.h>

#include <algorithm>

#include "enhance/hd_profile_ids.h"
#include "options/button_layouts.h"
#include "options/env_numbers.h"
#include "options/profiles.h"
#include "presentation/menu/audio_settings.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/play/game_options.h"
#include "support/scoped_env.h"

namespace vardoke {
namespace {

// Checks the shell services that the presentation code reaches, each in a test of its own with no
// shared fixture. These are: audio_config_from copying GameOptions into an AudioConfig,
// profile_for_device picking a profile name, display_auto_values deriving a render scale and
// aspect from a panel, the button layout lookups, parse_uint and env_int, the persist_setting
// callback, the bug-report folder and the upscaler id list. Two tests touch shared state: one sets
// two environment variables through ScopedEnv objects, and the other writes the configured
// bug-report folder and puts the old value back before it ends.
TEST(ShellServices, AudioConfigCopiesTheSettingsAndKeepsAutoForAnEmptyModel) {
  presentation::GameOptions options;
  options.music_device = "gm-builtin";
  options.music_auto_gm = false;
  options.rom_dir = "/roms";
  options.soundfont = "/sf/gm.sf2";
  options.sfx_backend = "sb";
  options.audio_rate = 22050;
  // The model is left at its default here, so the copy reads "auto"; a named model such as cm32l
  // below passes through unchanged.
  presentation::AudioConfig config = presentation::audio_config_from(options);
  EXPECT_EQ("gm-builtin", config.music_device);
  EXPECT_FALSE(config.music_auto_gm);
  EXPECT_EQ("/roms", config.rom_dir);
  EXPECT_EQ("/sf/gm.sf2", config.soundfont);
  EXPECT_EQ("sb", config.sfx_backend);
  EXPECT_EQ("auto", config.mt32_model);
  EXPECT_EQ(0, config.audio_rate);  // not one of the five: the caller sets it
  options.mt32_model = "cm32l";
  EXPECT_EQ("cm32l", presentation::audio_config_from(options).mt32_model);
}

// Each row holds a device class, a style and the profile name expected; an unknown class such as
// "fridge" gives the same name as desktop for its style.
TEST(ShellServices, ProfilesForADeviceAndAStyle) {
  const struct {
    const char* device;
    const char* style;
    const char* name;
  } cases[] = {{"desktop", "hd", "hd"},
               {"desktop", "dos", "dos"},
               {"handheld", "hd", "hd-handheld"},
               {"handheld", "dos", "dos-handheld"},
               {"fridge", "hd", "hd"}};
  // The streamed device and style identify the failing row.
  for (const auto& c : cases) EXPECT_STREQ(c.name, options::profile_for_device(c.device, c.style).name) << c.device << c.style;
}

// The first row is an empty 0 by 0 panel, which still yields scale 3 and widescreen when enhanced;
// the one row that is not enhanced gets aspect "keep".
TEST(ShellServices, DisplayAutoValuesForAPanel) {
  const struct {
    options::Panel panel;
    bool enhanced;
    int scale;
    const char* aspect;
  } cases[] = {{{0, 0}, true, 3, "widescreen"},
               {{1920, 1080}, true, 4, "widescreen"},
               {{1280, 1024}, true, 4, "4:3"},
               {{640, 400}, false, 2, "keep"}};
  for (const auto& c : cases) {
    const options::DisplayAuto values = options::display_auto_values(c.panel, c.enhanced);
    EXPECT_EQ(c.scale, values.render_scale) << c.panel.width;
    EXPECT_EQ(c.aspect, values.aspect) << c.panel.width;
  }
  // Only a non-negative width is asserted, so the check holds for whatever panel is current.
  const options::Panel& panel = options::current_panel();
  EXPECT_GE(panel.width, 0);
}

// Only the handheld class has a default layout, and desktop yields nullopt; each named layout is
// compared as a whole ButtonLayout, and an unknown name yields an empty result.
TEST(ShellServices, ButtonLayouts) {
  EXPECT_EQ(std::optional<std::string>("nintendo"), options::default_button_layout("handheld"));
  EXPECT_EQ(std::nullopt, options::default_button_layout("desktop"));
  const auto xbox = options::find_button_layout("xbox");
  ASSERT_TRUE(xbox);
  EXPECT_EQ(options::ButtonLayout("a", "x", "a", "b", "start"), options::ButtonLayout(*xbox));
  const auto nintendo = options::find_button_layout("nintendo");
  ASSERT_TRUE(nintendo);
  EXPECT_EQ(options::ButtonLayout("b", "a", "b", "a", "start"), options::ButtonLayout(*nintendo));
  EXPECT_FALSE(options::find_button_layout("arcade"));
}

// A successful parse accepts trailing whitespace ("12 "). A failed one returns false and leaves
// the output as it was, whether the input is empty, not a number, followed by junk or too large
// for the unsigned result.
TEST(ShellServices, NumberParsers) {
  // Starting from 7 shows that the successful parse really wrote 12.
  unsigned n = 7;
  EXPECT_TRUE(options::parse_uint("12 ", n));
  EXPECT_EQ(12U, n);
  for (const char* bad : {"", "x", "1x", "99999999999"}) {
    EXPECT_FALSE(options::parse_uint(bad, n)) << bad;
    EXPECT_EQ(12U, n);
  }
  // env_int returns the variable's value when it is set and the given fallback (5) when it is
  // unset.
  const testkit::ScopedEnv set("VARDOKE_SHELL_SERVICES_N", "42");
  EXPECT_EQ(42, options::env_int("VARDOKE_SHELL_SERVICES_N", 5));
  const testkit::ScopedEnv unset("VARDOKE_SHELL_SERVICES_M", nullptr);
  EXPECT_EQ(5, options::env_int("VARDOKE_SHELL_SERVICES_M", 5));
}

TEST(ShellServices, OptionsCallbackBugFolderAndUpscalerIds) {
  presentation::GameOptions options;
  std::string seen;
  // The lambda records "key=value", so the direct call below shows the stored callable is invoked
  // with its arguments as given.
  options.persist_setting = [&seen](const std::string& key, const std::string& value) { seen = key + "=" + value; };
  options.persist_setting("render_scale", "3");
  EXPECT_EQ("render_scale=3", seen);
  // configured_bug_report_dir returns a reference to one shared string, so writing through it
  // changes what later calls return; the old value is saved and written back so other tests see it
  // unchanged.
  std::string& folder = presentation::configured_bug_report_dir();
  const std::string kept = folder;
  folder = "/tmp/reports";
  EXPECT_EQ("/tmp/reports", presentation::configured_bug_report_dir());
  folder = kept;
  // Only the presence of "xbrz" among the upscaler ids is checked.
  const auto& ids = enhance::hd_profile_ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "xbrz"), ids.end());
}

}  // namespace
}  // namespace vardoke
