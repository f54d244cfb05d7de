// Profiles, the panel, button layouts and the layering of the settings beneath the command line.
#include "app/effective_settings.h"

#include <gtest/gtest.h>

#include "app/pad_layout_settings.h"
#include "app/settings_keys.h"
#include "app/startup.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

using testkit::ScopedEnv;
using testkit::TempDir;

TEST(Profiles, Table) {
  // Profile names are listed in table order. Each row of every profile must name a known settings
  // key.
  EXPECT_EQ(options::profile_names(), "dos, hd, dos-handheld, hd-handheld");
  for (const auto& p : options::profile_table()) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(options::is_profile_name(p.name));
    for (const auto& row : p.rows) EXPECT_NE(find_setting_key(row.key), nullptr) << row.key;
  }
  // Names are case-sensitive, and "hd-43" is only a command-line form, never a profile name.
  EXPECT_FALSE(options::is_profile_name("HD"));
  EXPECT_FALSE(options::is_profile_name("hd-43"));
  EXPECT_TRUE(options::is_handheld_profile("dos-handheld"));
  EXPECT_FALSE(options::is_handheld_profile("hd"));
  EXPECT_FALSE(options::is_handheld_profile(""));
}

// A handheld gets hd-handheld only for the exact style "hd" and dos-handheld otherwise. Any other
// device class, even an unknown one such as "toaster", gets hd for "hd" and dos for anything else,
// "HD" included.
TEST(Profiles, ProfileForDevice) {
  struct Case {
    const char* device_class;
    const char* style;
    const char* profile;
  } cases[] = {
      {"handheld", "hd", "hd-handheld"}, {"handheld", "", "dos-handheld"}, {"handheld", "dos", "dos-handheld"},
      {"desktop", "hd", "hd"},           {"desktop", "HD", "dos"},         {"toaster", "hd", "hd"},
      {"toaster", "x", "dos"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(options::profile_for_device(c.device_class, c.style).name, c.profile) << c.device_class << "/" << c.style;
  }
}

// Panels of 640x480 and 320x240 give scale 2 and 4:3. 854x480 gives 2 and widescreen, 1024x600 and
// 1280x720 give 3, and 1920x1080 gives 4. An empty or negative panel falls back to 3 and
// widescreen. In classic mode widescreen becomes "keep" while 4:3 stays 4:3.
TEST(Profiles, DisplayAutoValues) {
  struct Case {
    options::Panel panel;
    int scale;
    const char* enhanced_aspect;
    const char* classic_aspect;
  } cases[] = {
      {{1280, 720}, 3, "widescreen", "keep"}, {{640, 480}, 2, "4:3", "4:3"},   {{1920, 1080}, 4, "widescreen", "keep"},
      {{320, 240}, 2, "4:3", "4:3"},          {{854, 480}, 2, "widescreen", "keep"}, {{1024, 600}, 3, "widescreen", "keep"},
      {{0, 0}, 3, "widescreen", "keep"},      {{-5, 720}, 3, "widescreen", "keep"},
      {{2147483647, 2147483647}, 4, "4:3", "4:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.panel.width) + "x" + std::to_string(c.panel.height));
    EXPECT_EQ(options::display_auto_values(c.panel, true).render_scale, c.scale);
    EXPECT_EQ(options::display_auto_values(c.panel, true).aspect, c.enhanced_aspect);
    EXPECT_EQ(options::display_auto_values(c.panel, false).aspect, c.classic_aspect);
  }
}

// Only a lower-case x separates the two numbers. Spaces around them are trimmed, as in " 800 x 480
// ". Any other mistake, such as a third part, a letter or a missing side, gives 0x0.
TEST(Profiles, PanelText) {
  struct Case {
    const char* text;
    int w, h;
  } cases[] = {{"1024x600", 1024, 600}, {"1024X600", 0, 0}, {"1024", 0, 0},     {"x600", 0, 0},
               {"1024x", 0, 0},         {"12a4x600", 0, 0}, {" 800 x 480 ", 800, 480}, {"1x2x3", 0, 0}};
  for (const auto& c : cases) {
    const options::Panel p = parse_panel_text(c.text);
    EXPECT_EQ(p.width, c.w) << c.text;
    EXPECT_EQ(p.height, c.h) << c.text;
  }
}

// The panel is read from VARDOKE_PANEL only when the profile or default profile is a handheld one;
// a desktop profile prints nothing and leaves current_panel at 0. An unreadable value still
// prints, as 0x0 with the fallback x3 widescreen.
TEST(Profiles, ProbePrintsThePanelOnlyForHandheldProfiles) {
  ScopedEnv panel_env("VARDOKE_PANEL", "1280x720");
  options::current_panel() = {};
  CliArgs desktop;
  desktop.profile = "hd";
  testing::internal::CaptureStderr();
  probe_panel(desktop);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(options::current_panel().width, 0);

  CliArgs handheld;
  handheld.default_profile = "dos-handheld";
  testing::internal::CaptureStderr();
  probe_panel(handheld);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "display: panel 1280x720 (Enhanced auto: x3, widescreen)\n");

  ScopedEnv bad("VARDOKE_PANEL", "1024X600");
  testing::internal::CaptureStderr();
  probe_panel(handheld);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "display: panel 0x0 (Enhanced auto: x3, widescreen)\n");
  // current_panel is global, so it is reset before the next test.
  options::current_panel() = {};
}

// With a 640x480 panel the hd-handheld rows resolve to render_scale 2 and aspect 4:3, overwriting
// the map's "stretch". menu_volume, which the profile does not set, is kept. An unknown profile
// name such as "hd-43" leaves the map untouched.
TEST(Profiles, MergeResolvesAuto) {
  options::current_panel() = {640, 480};
  SettingsMap map = {{"aspect", "stretch"}, {"menu_volume", "8"}};
  merge_profile_rows(map, "hd-handheld");
  EXPECT_EQ(map, (SettingsMap{{"aspect", "4:3"},
                              {"enhanced", "true"},
                              {"hd_profile", "xbrz"},
                              {"menu_volume", "8"},
                              {"music_auto_gm", "false"},
                              {"render_scale", "2"},
                              {"smooth_subframes", "2"},
                              {"smooth_vsync", "off"}}));
  SettingsMap unchanged = {{"a", "b"}};
  merge_profile_rows(unchanged, "hd-43");
  EXPECT_EQ(unchanged, (SettingsMap{{"a", "b"}}));
  options::current_panel() = {};
}

// Both handheld classes default to the "nintendo" layout, while desktop and the unknown name
// "sega" give nothing. apply_layout_rows writes no rows for a desktop. Default presentation
// options map to the "xbox" layout.
TEST(ButtonLayouts, HandheldsGetTheNintendoRows) {
  EXPECT_EQ(options::default_button_layout("handheld"), "nintendo");
  EXPECT_EQ(options::default_button_layout("handheld-small"), "nintendo");
  EXPECT_EQ(options::default_button_layout("desktop"), std::nullopt);
  EXPECT_EQ(options::find_button_layout("sega"), std::nullopt);
  SettingsMap map;
  apply_layout_rows(map, "desktop");
  EXPECT_TRUE(map.empty());
  apply_layout_rows(map, "handheld");
  EXPECT_EQ(map, (SettingsMap{{"pad_attack", "a"},
                              {"pad_back", "a"},
                              {"pad_confirm", "b"},
                              {"pad_jump", "b"},
                              {"pad_pause", "start"}}));
  presentation::PresentationOptions o;
  EXPECT_EQ(button_layout_of(o), options::ButtonLayout(*options::find_button_layout("xbox")));
}

// The whole start-up layering, in process: command line, then the settings file in a private
// configuration folder, then the profiles.
class Layering : public testing::Test {
 protected:
  // current_panel is process-wide, so each test starts and ends with it cleared.
  void SetUp() override { options::current_panel() = {}; }
  void TearDown() override { options::current_panel() = {}; }

  // Runs start-up in order: parse the command line (which must let the run go on), apply the sound
  // card, then apply the settings layers with their stderr kept in err. A non-empty file is
  // written first as vardoke/play.json under home.
  PlaySettings run(const std::string& file, std::vector<std::string> argv) {
    if (!file.empty()) home.write("vardoke/play.json", file);
    argv.insert(argv.begin(), "vardoke");
    std::vector<char*> ptrs;
    for (auto& a : argv) ptrs.push_back(a.data());
    CliArgs args;
    PlaySettings settings;
    std::string card;
    EXPECT_EQ(parse_command_line(static_cast<int>(ptrs.size()), ptrs.data(), args, settings, card), -1);
    apply_sound_card(card, settings);
    testing::internal::CaptureStderr();
    apply_settings_layers(args, settings);
    err = testing::internal::GetCapturedStderr();
    return settings;
  }

  TempDir home;
  // Members are built in declaration order, so home exists before xdg reads its path.
  ScopedEnv xdg{"XDG_CONFIG_HOME", home.path().string()};
  ScopedEnv panel{"VARDOKE_PANEL", "1280x720"};
  std::string err;
};

TEST_F(Layering, CommandLineBeatsProfileBeatsFileBeatsDefaultProfile) {
  const std::string file = R"({"hd_profile": "omniscale", "render_scale": 2})";
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> args;
    const char* hd_profile;
    int render_scale;
  } cases[] = {
      {"defaults", "", {}, "", 4},
      {"default profile", "", {"--default-profile", "hd-handheld"}, "xbrz", 3},
      {"file over default profile", file, {"--default-profile", "hd-handheld"}, "omniscale", 2},
      {"profile over file", file, {"--default-profile", "hd-handheld", "--profile", "dos-handheld"}, "native", 2},
      {"profile rows", file, {"--profile", "hd"}, "omniscale", 4},
      {"command line over profile", file,
       {"--default-profile", "hd-handheld", "--profile", "dos-handheld", "--hd-profile", "mmpx", "--render-scale", "5"},
       "mmpx", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own configuration folder, and run is given no file so the fixture's home
    // is left unused.
    TempDir fresh;
    ScopedEnv cfg("XDG_CONFIG_HOME", fresh.path().string());
    if (!c.file.empty()) fresh.write("vardoke/play.json", c.file);
    const PlaySettings s = run("", c.args);
    EXPECT_EQ(s.hd_profile, c.hd_profile);
    EXPECT_EQ(s.render_scale, c.render_scale);
  }
}

TEST_F(Layering, DefaultHandheldProfile) {
  // The panel line is printed once, and the x3 widescreen it names are the values that end up in
  // the settings.
  const PlaySettings s = run("", {"--default-profile", "hd-handheld"});
  EXPECT_EQ(err, "display: panel 1280x720 (Enhanced auto: x3, widescreen)\n");
  EXPECT_TRUE(s.enhanced);
  EXPECT_EQ(s.hd_profile, "xbrz");
  EXPECT_EQ(s.render_scale, 3);
  EXPECT_EQ(s.aspect, "widescreen");
  EXPECT_EQ(s.smooth_subframes, "2");
  EXPECT_EQ(s.smooth_vsync, "off");
  EXPECT_FALSE(s.music_auto_gm);
  EXPECT_EQ(button_layout_of(s), options::ButtonLayout(*options::find_button_layout("nintendo")));
  EXPECT_EQ(s.device_class, "handheld");
  EXPECT_TRUE(s.marked(kMarkStyleChosen));
}

TEST_F(Layering, ProfileAloneKeepsThePadRows) {
  // The file's pad_jump survives. pad_back is "b", not the "a" that apply_layout_rows writes for
  // handhelds, so --profile alone applies no handheld button rows.
  const PlaySettings s = run(R"({"pad_jump": "y"})", {"--profile", "hd-handheld"});
  EXPECT_EQ(s.device_class, "handheld");
  EXPECT_EQ(s.pad_jump, "y");
  EXPECT_EQ(s.pad_back, "b");
}

TEST_F(Layering, Hd43KeepsItsAspect) {
  // The "4:3" that hd-43 asks for overrides the file's "stretch". The device stays desktop, so no
  // panel line is printed.
  const PlaySettings s = run(R"({"aspect": "stretch"})", {"--profile", "hd-43"});
  EXPECT_TRUE(s.enhanced);
  EXPECT_EQ(s.aspect, "4:3");
  EXPECT_EQ(s.device_class, "desktop");
  EXPECT_EQ(err, "");
}

TEST_F(Layering, UnknownDefaultProfileWarns) {
  const PlaySettings s = run("", {"--default-profile", "steamdeck"});
  // An unknown default profile only warns, listing the known names, and leaves the desktop
  // defaults with no style mark.
  EXPECT_EQ(err,
            "vardoke: unknown --default-profile 'steamdeck' — using the desktop defaults (known: dos, hd, "
            "dos-handheld, hd-handheld)\n");
  EXPECT_EQ(s.device_class, "desktop");
  EXPECT_FALSE(s.marked(kMarkStyleChosen));
}

TEST_F(Layering, SoundCardAndMusicDevice) {
  const std::string file = R"({"music_device": "gm-builtin", "sfx_backend": "opl"})";
  struct Case {
    std::vector<std::string> args;
    const char* music;
    const char* sfx;
  } cases[] = {
      {{}, "gm-builtin", "opl"},
      {{"--sound-card", "mt32"}, "mt32-builtin", "mt32-sfx"},
      {{"--sound-card", "mt32", "--music-device", "opl"}, "opl", "mt32-sfx"},
      {{"--music-device", "opl", "--sound-card", "mt32"}, "opl", "mt32-sfx"},
      {{"--sfx-backend", "none", "--sound-card", "gm"}, "gm-builtin", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const PlaySettings s = run(file, c.args);
    EXPECT_EQ(s.music_device, c.music);
    EXPECT_EQ(s.sfx_backend, c.sfx);
  }
}

TEST_F(Layering, NoConfigAndGameFolderFromTheFile) {
  const std::string file = R"({"enhanced": true, "game_dir": "/games/fv", "bug_report_dir": ""})";
  // --no-config skips the file, so enhanced stays false and no style is marked. With the file,
  // game_dir is taken from it and marked as coming from settings. --game-dir overrides it and
  // clears that mark.
  PlaySettings s = run(file, {"--no-config"});
  EXPECT_FALSE(s.enhanced);
  EXPECT_FALSE(s.marked(kMarkStyleChosen));
  s = run(file, {});
  EXPECT_TRUE(s.enhanced);
  EXPECT_TRUE(s.marked(kMarkStyleChosen));
  EXPECT_TRUE(s.marked(kMarkGameDirFromSettings));
  EXPECT_EQ(s.game_dir, "/games/fv");
  s = run(file, {"--game-dir", "/elsewhere"});
  EXPECT_EQ(s.game_dir, "/elsewhere");
  EXPECT_FALSE(s.marked(kMarkGameDirFromSettings));
}

}  // namespace
}  // namespace vardoke::app
