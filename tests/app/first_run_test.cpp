// The first-run screens: the ASCII folding and the lines of the fallback screen, its picture, and the
// unattended flows through the program (locate a folder, quit, an incomplete folder, the saved picture).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/first_run.h"
#include "app/missing_files_window.h"
#include "presentation/display/exe_dir.h"
#include "support/headless_env.h"
#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

TEST(FirstRun, FoldToAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"a \xE2\x80\x94 b", "a - b"},
      {"a \xE2\x80\x93 b", "a - b"},
      {"wait\xE2\x80\xA6", "wait..."},
      {"caf\xC3\xA9!", "caf!"},
      {"\xF0\x9F\x98\x80x", "x"},
      {"cut \xE2\x80", "cut "},
      {"\x80\x80z", "z"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(out, fold_to_ascii(in)) << in;
}

TEST(FirstRun, ScreenLines) {
  const auto lines = missing_files_screen_lines("/games/./flv/", "Missing: FILESA.CUR \xE2\x80\x94 copy it\n\nMissing: FLINTVAL.EXE\n");
  const std::vector<std::string> expected{"Vardoke - game files needed",
                                          "",
                                          "Copy your own Flintvale (1991) game files into:",
                                          "/games/flv/",
                                          "",
                                          "Missing: FILESA.CUR - copy it",
                                          "Missing: FLINTVAL.EXE",
                                          "",
                                          "Retroshelf's \"Flintvale 1+2\" works; so do the original DOS files.",
                                          "",
                                          "Press any button to exit."};
  EXPECT_EQ(expected, lines);
}

TEST(FirstRun, CentredLinesAreSizedToTheScreen) {
  presentation::HdText face;
  ASSERT_TRUE(presentation::load_hd_font(face, presentation::exe_dir(), 1, "NotoSans-Regular.ttf"));
  const std::vector<std::string> lines{"HEADING", "", "text"};
  const auto pixels = draw_centered_lines(face, lines, 1920, 1080);
  ASSERT_EQ(1920u * 1080u * 4u, pixels.size());
  EXPECT_EQ((std::vector<std::uint8_t>{18, 16, 24, 255}), std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4));
  // Size 31 at 1080 rows: the heading's baseline is (1080 - 2*31*3) / 2 + 46 = 493, capitals 31 tall.
  int top = -1, bottom = -1, left = 1920;
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1920; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 1920 + x) * 4;
      if (pixels[i] == 255 && pixels[i + 1] == 196 && pixels[i + 2] == 64) {
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
      }
    }
  }
  EXPECT_GE(top, 493 - 31 - 2);
  EXPECT_LE(bottom, 493);
  EXPECT_GT(bottom - top, 20);
  EXPECT_GT(left, 800);
}

// With neither folder picker installed, "Locate game folder..." shows the box again with the way out
// put before its message once, in plain ASCII.
TEST(FirstRun, NoFolderPickerSaysWhatToInstall) {
  const std::string once = no_folder_picker_message("Nothing usable was found.");
  EXPECT_NE(once.find("zenity"), std::string::npos);
  EXPECT_NE(once.find("kdialog"), std::string::npos);
  EXPECT_NE(once.find("--game-dir"), std::string::npos);
  EXPECT_TRUE(once.ends_with("Nothing usable was found."));
  EXPECT_EQ(once, no_folder_picker_message(once));
  EXPECT_TRUE(std::all_of(once.begin(), once.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

using testkit::Env;
using testkit::headless_env;

struct FirstRunCase {
  const char* name;
  Env env;          // besides the answer variables' common part
  int exit_code;
  bool saved;       // game_dir written to play.json
};

void PrintTo(const FirstRunCase& c, std::ostream* os) { *os << c.name; }

class FirstRunProgram : public ::testing::TestWithParam<FirstRunCase> {};

TEST_P(FirstRunProgram, Flow) {
  const FirstRunCase& c = GetParam();
  testkit::TempDir dir;
  const auto empty = dir.path() / "empty";
  std::filesystem::create_directories(empty);
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const auto incomplete = dir.path() / "incomplete";
  std::filesystem::create_directories(incomplete);
  Env env = headless_env({{"HOME", dir.path().string()},
                          {"XDG_CONFIG_HOME", (dir.path() / "cfg").string()},
                          {"VARDOKE_NO_GUI", "0"}});  // the test runner forbids the screens for everything else
  for (auto [key, value] : c.env) {
    if (value == "GAME") value = game.string();
    if (value == "INCOMPLETE") value = incomplete.string();
    if (value == "SHOT") value = (dir.path() / "p.png").string();
    env.emplace_back(key, value);
  }
  const auto run = testkit::run_program(VARDOKE_BIN, {"--game-dir", empty.string(), "--play-frames", "1", "--profile", "dos"}, env);
  EXPECT_EQ(c.exit_code, run.exit_code) << run.out << run.err;
  const std::string settings = testkit::read_text_file(dir.path() / "cfg" / "vardoke" / "play.json");
  if (c.saved) {
    EXPECT_NE(settings.find("\"game_dir\": \"" + game.string() + "\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"enhanced\": true"), std::string::npos) << settings;
  } else {
    EXPECT_EQ(settings.find("game_dir"), std::string::npos) << settings;
  }
  if (std::string(c.name) == "no_message_box") {
    const auto picture = testkit::read_png(dir.path() / "p.png");
    ASSERT_TRUE(picture) << run.err;
    EXPECT_GT(picture->width, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Unattended, FirstRunProgram,
    ::testing::Values(
        FirstRunCase{"locate", {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"VARDOKE_FIRSTRUN_DIR", "GAME"},
                                {"VARDOKE_FIRSTRUN_PRESET", "hd"}}, 0, true},
        FirstRunCase{"quit", {{"VARDOKE_FIRSTRUN_ANSWER", "quit"}}, 1, false},
        FirstRunCase{"incomplete", {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"VARDOKE_FIRSTRUN_DIR", "INCOMPLETE"},
                                    {"VARDOKE_FIRSTRUN_PRESET", "hd"}}, 1, false},
        FirstRunCase{"no_message_box", {{"VARDOKE_FORCE_GUI", "1"}, {"VARDOKE_NOFILES_SHOT", "SHOT"}}, 1, false}),
    [](const ::testing::TestParamInfo<FirstRunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::app
