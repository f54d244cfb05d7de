// The settings key table and the rules that keep command-line values above the settings layers.
#include "app/settings_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vardoke::app {
namespace {

TEST(SettingKeys, WholeTable) {
  const auto keys = setting_keys();
  ASSERT_EQ(keys.size(), 37u);
  const PlaySettings fresh;
  std::set<std::string> seen;
  for (const auto& row : keys) {
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(seen.insert(row.key).second) << "duplicate key";
    EXPECT_EQ(find_setting_key(row.key), &row);
    // Exactly the field of its kind is named.
    EXPECT_EQ(row.text != nullptr, row.kind == SettingKind::kText);
    EXPECT_EQ(row.integer != nullptr, row.kind == SettingKind::kInteger);
    EXPECT_EQ(row.boolean != nullptr, row.kind == SettingKind::kBoolean);
    EXPECT_EQ(setting_value_text(fresh, row), row.default_value);
    // Rules 0 and 1 need a command-line mark; the others have none.
    const bool needs_mark = row.rule == ApplyRule::kUnlessOnCommandLine || row.rule == ApplyRule::kUnlessOnCommandLineEmpty;
    EXPECT_EQ(row.cli_mark >= 0, needs_mark);
    EXPECT_LT(row.cli_mark, 14);
    if (row.rule == ApplyRule::kWhileZero) {
      EXPECT_EQ(row.kind, SettingKind::kInteger);
    }
    if (row.rule == ApplyRule::kWhileEmpty || row.rule == ApplyRule::kUnlessOnCommandLineEmpty) {
      EXPECT_EQ(row.kind, SettingKind::kText);
    }
  }
  EXPECT_EQ(std::string(keys.front().key), "vga_scan");
  EXPECT_EQ(std::string(keys.back().key), "bug_report_dir");
  EXPECT_EQ(find_setting_key("menu_volume"), nullptr);
}

TEST(SettingKeys, ValuesByKind) {
  PlaySettings s;
  const auto& scale = *find_setting_key("render_scale");
  apply_setting_key(s, scale, " 2 ");
  EXPECT_EQ(s.render_scale, 2);
  for (const char* bad : {"abc", "3.5", "4x", "", "99999999999"}) {
    apply_setting_key(s, scale, bad);
    EXPECT_EQ(s.render_scale, 2) << bad;
  }
  apply_setting_key(s, scale, "-3");
  EXPECT_EQ(s.render_scale, -3);

  const auto& scan = *find_setting_key("vga_scan");
  for (const char* not_true : {"1", "TRUE", "yes", ""}) {
    s.vga_scan = true;
    apply_setting_key(s, scan, not_true);
    EXPECT_FALSE(s.vga_scan) << not_true;
  }
  apply_setting_key(s, scan, "true");
  EXPECT_TRUE(s.vga_scan);

  apply_setting_key(s, *find_setting_key("enhance"), "hud-overlay");
  EXPECT_EQ(s.enhance, "hud-overlay");
  EXPECT_TRUE(s.enhance_from_settings);
  apply_setting_key(s, *find_setting_key("game_dir"), "/games/fv");
  EXPECT_EQ(s.game_dir, "/games/fv");
  EXPECT_TRUE(s.marked(kMarkGameDirFromSettings));
}

// One case per apply rule: the key is applied to a fresh record, and not once the command line has
// spoken (or the value is empty, for rule 5).
TEST(SettingKeys, ApplyRules) {
  struct Case {
    const char* name;
    const char* key;
    const char* value;
    std::function<void(PlaySettings&)> command_line;
    std::function<std::string(const PlaySettings&)> field;
    std::string command_line_result;
  } cases[] = {
      {"0: unless set on the command line", "aspect", "stretch", [](PlaySettings& s) { s.aspect = "4:3", s.mark(kMarkAspect); },
       [](const PlaySettings& s) { return s.aspect; }, "4:3"},
      {"1: unless set, while empty", "enhance", "hud-overlay", [](PlaySettings& s) { s.enhanced = true, s.mark(kMarkEnhanced); },
       [](const PlaySettings& s) { return s.enhance; }, ""},
      {"2: while empty", "soundfont", "file.sf2", [](PlaySettings& s) { s.soundfont = "cli.sf2"; },
       [](const PlaySettings& s) { return s.soundfont; }, "cli.sf2"},
      {"3: while zero", "audio_rate", "44100", [](PlaySettings& s) { s.audio_rate = 22050; },
       [](const PlaySettings& s) { return std::to_string(s.audio_rate); }, "22050"},
      {"4: always", "pad_jump", "b", [](PlaySettings& s) { s.pad_jump = "y"; },
       [](const PlaySettings& s) { return s.pad_jump; }, "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaySettings plain;
    apply_settings_map(plain, {{c.key, c.value}});
    EXPECT_EQ(c.field(plain), c.value);
    PlaySettings cli;
    c.command_line(cli);
    apply_settings_map(cli, {{c.key, c.value}});
    EXPECT_EQ(c.field(cli), c.command_line_result);
  }
  // 1 also waits for an empty field; 5 needs a non-empty value.
  PlaySettings s;
  s.enhance = "smooth-motion";
  apply_settings_map(s, {{"enhance", "hud-overlay"}});
  EXPECT_EQ(s.enhance, "smooth-motion");
  EXPECT_FALSE(s.enhance_from_settings);
  apply_settings_map(s, {{"bug_report_dir", ""}});
  EXPECT_EQ(s.bug_report_dir, "");
  apply_settings_map(s, {{"bug_report_dir", "~/bugs"}});
  EXPECT_EQ(s.bug_report_dir, "~/bugs");
  // An --audio-rate of 0 leaves the field at 0, so the file's rate still applies.
  apply_settings_map(s, {{"audio_rate", "48000"}});
  EXPECT_EQ(s.audio_rate, 48000);
  // Keys outside the table are ignored.
  PlaySettings untouched;
  apply_settings_map(untouched, {{"menu_volume", "8"}, {"device_class", "handheld"}});
  EXPECT_EQ(untouched.device_class, "desktop");
}

TEST(SettingKeys, StyleRowsSkipOnlyWhatTheCommandLineSet) {
  PlaySettings s;
  s.aspect = "stretch";
  s.mark(kMarkAspect);
  s.soundfont = "cli.sf2";  // no mark: the style rows may replace it
  apply_style_rows(s, {{"aspect", "widescreen"}, {"enhanced", "true"}, {"soundfont", "x.sf2"}, {"menu_volume", "3"}});
  EXPECT_EQ(s.aspect, "stretch");
  EXPECT_TRUE(s.enhanced);
  EXPECT_EQ(s.soundfont, "x.sf2");
}

TEST(SettingKeys, SaveConfigStoresTheSavedMapTheProfileAndTheCommandLine) {
  PlaySettings s;
  CliArgs a;
  // Nothing set: the saved map as it was, unknown keys included.
  const SettingsMap saved = {{"menu_volume", "8"}, {"aspect", "keep"}};
  EXPECT_EQ(settings_to_save(saved, s, a), saved);

  a.profile = "hd";
  a.game_dir = "/games/fv";
  s.mark(kMarkGameDir);
  s.game_dir = "ignored";
  s.aspect = "4:3";
  s.mark(kMarkAspect);
  s.render_scale = 2;
  s.mark(kMarkRenderScale);
  s.vga_scan = false;
  s.mark(kMarkVgaScan);
  s.mark(kMarkEnhanced);  // --enhanced: enhanced stored, the empty enhance list not
  s.enhanced = true;
  s.soundfont = "cli.sf2";  // no mark: never stored
  EXPECT_EQ(settings_to_save(saved, s, a), (SettingsMap{{"menu_volume", "8"},
                                                        {"aspect", "4:3"},
                                                        {"enhanced", "true"},
                                                        {"game_dir", "/games/fv"},
                                                        {"hd_profile", "omniscale"},
                                                        {"render_scale", "2"},
                                                        {"vga_scan", "false"}}));
  s.enhance = "hud-overlay";
  EXPECT_EQ(settings_to_save({}, s, a).at("enhance"), "hud-overlay");
}

// A value from the file is shown in its message without control bytes: one line, no terminal
// sequence passed on.
TEST(SettingKeys, MessagesShowControlBytesAsHex) {
  SettingsMap map{{"render_scale", "4\n5"}, {"autofire", "\x1B]0;title\x07"}};
  const std::vector<std::string> lines = drop_bad_setting_values(map, "play.json");
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vardoke::app
