// What the first-run boxes leave in the settings file, through the program: a style box that could
// not be shown saves no choice, and under --no-config neither the style box nor a located folder
// writes anything; only --save-config writes, and then the command line's values alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_helpers.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::Env;

// A player's classic 4:3 setup, which --no-config must leave byte for byte.
constexpr const char* kClassicSetup = "{\"aspect\": \"4:3\", \"enhanced\": false}";

struct SettingsCase {
  const char* name;
  std::vector<std::string> args;  // GAME and EMPTY stand for the folders
  Env env;                        // GAME stands for the complete folder
  const char* before;             // the settings file before the run; null: none
  const char* out_has;
  std::optional<std::string> after;  // exactly, GAME and EMPTY standing for the folders; null: none
  const char* after_has = nullptr;   // instead of `after`: a text the file holds
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

std::string with_folders(std::string text, const std::filesystem::path& game, const std::filesystem::path& empty) {
  for (const auto& [token, folder] : {std::pair{std::string("GAME"), game}, std::pair{std::string("EMPTY"), empty}}) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
      text.replace(at, token.size(), folder.string());
    }
  }
  return text;
}

class FirstRunSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(FirstRunSettings, WhatTheRunWrites) {
  const SettingsCase& c = GetParam();
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const auto empty = dir.path() / "empty";
  std::filesystem::create_directories(empty);
  const auto settings = dir.path() / "cfg" / "vardoke" / "play.json";
  if (c.before != nullptr) dir.write("cfg/vardoke/play.json", c.before);
  Env env = testkit::headless_env({{"HOME", dir.path().string()},
                                   {"XDG_CONFIG_HOME", (dir.path() / "cfg").string()},
                                   {"VARDOKE_NO_GUI", "0"},
                                   {"VARDOKE_FORCE_GUI", "1"},
                                   {"PATH", testkit::helper_path(dir.path() / "helpers")}});
  const Env no_display = testkit::no_display_env();
  env.insert(env.end(), no_display.begin(), no_display.end());
  for (const auto& [key, value] : c.env) env.emplace_back(key, with_folders(value, game, empty));
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(with_folders(a, game, empty));
  args.insert(args.end(), {"--play-frames", "1"});
  const auto run = testkit::run_program(VARDOKE_BIN, args, env);
  EXPECT_EQ(0, run.exit_code) << run.out << run.err;
  EXPECT_NE(run.out.find(c.out_has), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Style choice"), std::string::npos) << run.out;
  if (c.after_has != nullptr) {
    EXPECT_NE(testkit::read_text_file(settings).find(c.after_has), std::string::npos) << testkit::read_text_file(settings);
  } else if (c.after) {
    EXPECT_EQ(with_folders(*c.after, game, empty), testkit::read_text_file(settings));
  } else {
    EXPECT_FALSE(std::filesystem::exists(settings)) << testkit::read_text_file(settings);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FirstRunSettings,
    ::testing::Values(
        // No display, and a zenity that fails as it does then: no box, so no choice to save.
        SettingsCase{"style_box_not_shown", {"--game-dir", "GAME"}, {}, nullptr, "", std::nullopt},
        SettingsCase{"style_box_not_shown_keeps_the_file", {"--game-dir", "GAME"}, {}, "{\"render_scale\": 3}", "",
                     "{\"render_scale\": 3}"},
        SettingsCase{"no_config_style", {"--game-dir", "GAME", "--no-config"}, {{"VARDOKE_FIRSTRUN_PRESET", "hd"}},
                     kClassicSetup, "", kClassicSetup},
        SettingsCase{"no_config_style_save_config", {"--game-dir", "GAME", "--no-config", "--save-config"},
                     {{"VARDOKE_FIRSTRUN_PRESET", "hd"}}, kClassicSetup, "Saved settings to ",
                     "{\n  \"game_dir\": \"GAME\"\n}\n"},
        SettingsCase{"no_config_located",
                     {"--game-dir", "EMPTY", "--no-config"},
                     {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"VARDOKE_FIRSTRUN_DIR", "GAME"}, {"VARDOKE_FIRSTRUN_PRESET", "hd"}},
                     kClassicSetup, "Using game folder ", kClassicSetup},
        SettingsCase{"no_config_located_save_config",
                     {"--game-dir", "EMPTY", "--no-config", "--save-config"},
                     {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"VARDOKE_FIRSTRUN_DIR", "GAME"}, {"VARDOKE_FIRSTRUN_PRESET", "hd"}},
                     kClassicSetup, "Saved settings to ", "{\n  \"game_dir\": \"EMPTY\"\n}\n"}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// With the file in use the same preset answer is saved: the cases above write nothing because of
// what they are, not because the answer never came.
TEST(FirstRunSettings, APresetStyleIsSavedWithTheFileInUse) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const auto settings = dir.write("cfg/vardoke/play.json", "{\"render_scale\": 3}");
  const auto run = testkit::run_program(VARDOKE_BIN, {"--game-dir", game.string(), "--play-frames", "1"},
                                        testkit::headless_env({{"HOME", dir.path().string()},
                                                               {"XDG_CONFIG_HOME", (dir.path() / "cfg").string()},
                                                               {"VARDOKE_NO_GUI", "0"},
                                                               {"VARDOKE_FORCE_GUI", "1"},
                                                               {"VARDOKE_FIRSTRUN_PRESET", "hd"}}));
  EXPECT_EQ(0, run.exit_code) << run.out << run.err;
  EXPECT_NE(run.out.find("Style choice (hd) saved to " + settings.string()), std::string::npos) << run.out;
  EXPECT_NE(testkit::read_text_file(settings).find("\"enhanced\": true"), std::string::npos);
}

}  // namespace
}  // namespace vardoke
