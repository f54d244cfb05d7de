// The first-run screens: the ASCII folding and the lines of the fallback screen, its picture, what
// becomes of each answer of the boxes (a box closed, none shown, a quit while one is up), and the
// unattended flows through the program (locate a folder, quit, an incomplete folder, the saved picture).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/first_run.h"
#include "app/missing_files_window.h"
#include "presentation/display/exe_dir.h"
#include "support/desktop_helpers.h"
#include "support/headless_env.h"
#include "support/png_io.h"
#include "support/run_program.h"
#include "support/scoped_env.h"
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

TEST(FirstRun, TheEndOfABoxsChildSaysWhatBecameOfTheBox) {
  using Kind = BoxReply::Kind;
  using End = core::ChildEnd::Kind;
  struct Case {
    core::ChildEnd end;
    Kind kind;
    int button;
  };
  const Case cases[] = {
      {{End::Exited, 0, ""}, Kind::Button, 0},
      {{End::Exited, 2, ""}, Kind::Button, 2},
      {{End::Exited, 254, ""}, Kind::Closed, 0},  // shown, and closed from its window
      {{End::Exited, 253, ""}, Kind::NotShown, 0},
      {{End::Exited, core::kChildThrew, ""}, Kind::NotShown, 0},
      {{End::Failed, 0, ""}, Kind::NotShown, 0},
      {{End::Stopped, 0, ""}, Kind::Quit, 0},
  };
  for (const Case& c : cases) {
    const BoxReply reply = box_reply_from(c.end);
    EXPECT_EQ(c.kind, reply.kind) << c.end.code;
    EXPECT_EQ(c.button, reply.button) << c.end.code;
  }
}

// Without a display the child shows no box, and says so, whether or not the machine has a zenity
// (here one that fails as it does without a display).
TEST(FirstRun, ABoxWithoutADisplayIsNotShown) {
  testkit::TempDir dir;
  const testkit::ScopedEnv helpers("PATH", testkit::helper_path(dir.path()).c_str());
  const testkit::ScopedEnv no_x11("DISPLAY", nullptr);
  const testkit::ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
  const testkit::ScopedEnv no_runtime("XDG_RUNTIME_DIR", nullptr);
  const SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "title", "text", 1, &button, nullptr};
  EXPECT_EQ(BoxReply::Kind::NotShown, show_box_in_child(box).kind);
}

bool display_opens() { return true; }
bool no_display_opens() { return false; }

// What the box's helper program does, told apart by whether a display opened first. No X display is
// named, so SDL shows the box through the zenity stand-in (when a display opens), which answers with a
// button's text, or nothing when closed from its window.
TEST(FirstRun, ABoxIsClosedOnlyWhenADisplayOpened) {
  struct Case {
    const char* name;
    bool (*display)();
    const char* zenity;  // null: none on PATH
    BoxReply::Kind kind;
    int button;
  };
  const Case cases[] = {
      {"button", display_opens, "echo 'Enhanced HD'\nexit 1\n", BoxReply::Kind::Button, 1},
      {"closed", display_opens, "exit 1\n", BoxReply::Kind::Closed, 0},
      {"no helper", display_opens, nullptr, BoxReply::Kind::NotShown, 0},
      {"no display", no_display_opens, "echo 'Enhanced HD'\nexit 1\n", BoxReply::Kind::NotShown, 0},
      {"helper fails without a display", no_display_opens, testkit::kZenityWithoutDisplay, BoxReply::Kind::NotShown, 0},
  };
  const testkit::ScopedEnv no_x11("DISPLAY", nullptr);
  const testkit::ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
  const SDL_MessageBoxButtonData buttons[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Classic DOS"},
                                              {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Enhanced HD"}};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "title", "text", 2, buttons, nullptr};
  for (const Case& c : cases) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.path() / "none");
    const std::string path = c.zenity != nullptr ? testkit::helper_path(dir.path() / "helpers", c.zenity)
                                                 : (dir.path() / "none").string();
    const testkit::ScopedEnv helpers("PATH", path.c_str());
    const BoxReply reply = show_box_in_child_if(box, c.display);
    EXPECT_EQ(c.kind, reply.kind) << c.name;
    EXPECT_EQ(c.button, reply.button) << c.name;
  }
}

// The answers a test gives in place of the player: no variable answers for it.
class NoScriptedAnswers {
  testkit::ScopedEnv answer_{"VARDOKE_FIRSTRUN_ANSWER", nullptr};
  testkit::ScopedEnv dir_{"VARDOKE_FIRSTRUN_DIR", nullptr};
  testkit::ScopedEnv preset_{"VARDOKE_FIRSTRUN_PRESET", nullptr};
};

TEST(FirstRun, TheStyleBoxsAnswers) {
  const NoScriptedAnswers unscripted;
  using Kind = BoxReply::Kind;
  struct Case {
    BoxReply reply;
    const char* style;
    bool quit;
  };
  const Case cases[] = {
      {{Kind::Button, 1}, "hd", false},   {{Kind::Button, 0}, "dos", false}, {{Kind::Closed}, "dos", false},
      {{Kind::NotShown}, "", false},      {{Kind::Quit}, "", true},
  };
  for (const Case& c : cases) {
    const StyleChoice choice = ask_play_style([&c](const SDL_MessageBoxData&) { return c.reply; });
    EXPECT_EQ(c.style, choice.style) << static_cast<int>(c.reply.kind);
    EXPECT_EQ(c.quit, choice.quit) << static_cast<int>(c.reply.kind);
  }
}

// What the missing-files box's answer leads to: the fallback window only when no box could be shown;
// a box closed from its window ends like Quit; a stop while it is up is a quit. The box's text is
// ASCII, folded from the report's dashes and the folder's name.
TEST(FirstRun, TheMissingFilesBoxsAnswers) {
  const NoScriptedAnswers unscripted;
  using Kind = BoxReply::Kind;
  struct Case {
    const char* name;
    BoxReply reply;
    bool fallback;
    bool quit;
  };
  const Case cases[] = {
      {"closed", {Kind::Closed}, false, false},
      {"quit_button", {Kind::Button, 2}, false, false},
      {"not_shown", {Kind::NotShown}, true, false},
      {"signal", {Kind::Quit}, false, true},
  };
  for (const Case& c : cases) {
    int boxes = 0, fallbacks = 0;
    std::string title, message;
    FirstRunUi ui;
    ui.show_box = [&](const SDL_MessageBoxData& box) {
      ++boxes;
      title = box.title;
      message = box.message;
      return c.reply;
    };
    ui.show_fallback = [&fallbacks](const std::vector<std::string>&) {
      ++fallbacks;
      return true;
    };
    const FirstRunEnd end = run_first_run_screens("/games/J\xC3\xB6rg's \xE2\x80\x94 flv",
                                                  "  FILESA.CUR \xE2\x80\x94 missing\n", "desktop",
                                                  KeepFolder::InSettings, ui);
    EXPECT_FALSE(end.folder) << c.name;
    EXPECT_EQ(c.quit, end.quit) << c.name;
    EXPECT_EQ(1, boxes) << c.name;
    EXPECT_EQ(c.fallback ? 1 : 0, fallbacks) << c.name;
    EXPECT_EQ("Vardoke - game files needed", title);
    EXPECT_NE(message.find("  /games/Jrg's - flv\n  FILESA.CUR - missing\n"), std::string::npos) << message;
    EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        << message;
  }
}

// A quit at the style box, after a complete folder was located, saves nothing.
TEST(FirstRun, AQuitAtTheStyleBoxSavesNothing) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const NoScriptedAnswers unscripted;
  const testkit::ScopedEnv picked("VARDOKE_FIRSTRUN_DIR", game.string().c_str());
  const testkit::ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "cfg").string().c_str());
  std::vector<std::string> titles;
  FirstRunUi ui;
  ui.show_box = [&titles](const SDL_MessageBoxData& box) {
    titles.emplace_back(box.title);
    return titles.size() == 1 ? BoxReply{BoxReply::Kind::Button, 0} : BoxReply{BoxReply::Kind::Quit};
  };
  ui.show_fallback = [](const std::vector<std::string>&) { return true; };
  const FirstRunEnd end =
      run_first_run_screens(dir.path() / "empty", "  FILESA.CUR missing\n", "desktop", KeepFolder::InSettings, ui);
  EXPECT_TRUE(end.quit);
  EXPECT_FALSE(end.folder);
  EXPECT_EQ((std::vector<std::string>{"Vardoke - game files needed", "Vardoke - how should it look?"}), titles);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cfg" / "vardoke" / "play.json"));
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
  const Env no_display = testkit::no_display_env();
  env.insert(env.end(), no_display.begin(), no_display.end());
  // The desktop's helpers fail as they do without a display, unless a case puts in its own folder
  // picker: one picks the game, one asks the program to stop while it is up (the top "vardoke" among
  // its forebears is the program; the one below it shows the picker).
  env.emplace_back("PATH", testkit::helper_path(dir.path() / "no_display"));
  const std::string pick_game = testkit::helper_path(dir.path() / "pick_game", "echo '" + game.string() + "'\n");
  const std::string pick_quit = testkit::helper_path(dir.path() / "pick_quit",
                                                     "p=$PPID; top=\n"
                                                     "while [ \"$p\" -gt 1 ]; do\n"
                                                     "  [ \"$(cat /proc/$p/comm)\" = vardoke ] && top=$p\n"
                                                     "  p=$(cut -d' ' -f4 /proc/$p/stat)\n"
                                                     "done\n"
                                                     "kill -TERM $top\n"
                                                     "exec sleep 60\n");
  for (auto [key, value] : c.env) {
    if (value == "PICK_GAME") value = pick_game;
    if (value == "PICK_QUIT") value = pick_quit;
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
        FirstRunCase{"picker", {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"PATH", "PICK_GAME"},
                                {"VARDOKE_FIRSTRUN_PRESET", "hd"}}, 0, true},
        // A SIGTERM while the picker is up ends the program as a quit, nothing saved.
        FirstRunCase{"stop_at_picker", {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"PATH", "PICK_QUIT"}}, 0, false},
        FirstRunCase{"incomplete", {{"VARDOKE_FIRSTRUN_ANSWER", "locate"}, {"VARDOKE_FIRSTRUN_DIR", "INCOMPLETE"},
                                    {"VARDOKE_FIRSTRUN_PRESET", "hd"}}, 1, false},
        FirstRunCase{"no_message_box", {{"VARDOKE_FORCE_GUI", "1"}, {"VARDOKE_NOFILES_SHOT", "SHOT"}}, 1, false}),
    [](const ::testing::TestParamInfo<FirstRunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::app
