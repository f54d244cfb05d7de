// The menu-script commands: the split, the named tokens, and what one step of each holder does.
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/input/pad_bindings.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/report/report_form.h"
#include "presentation/menu/menu_script.h"
#include "support/scoped_env.h"

namespace vardoke::presentation {
namespace {

TEST(MenuScript, SplitsAtBlanksTabsNewlinesAndCommas) {
  EXPECT_EQ((std::vector<std::string>{"down", "down", "enter", "shot", "wait", "quit"}),
            split_script_commands("down,down,enter shot\twait\n,, quit "));
  EXPECT_TRUE(split_script_commands(nullptr).empty());
  EXPECT_TRUE(split_script_commands(" ,\t").empty());
}

TEST(MenuScript, NamedTokens) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"esc", SDLK_ESCAPE}, {"up", SDLK_UP},     {"down", SDLK_DOWN},   {"left", SDLK_LEFT},      {"right", SDLK_RIGHT},
      {"enter", SDLK_RETURN}, {"space", SDLK_SPACE}, {"f5", SDLK_F5},   {"f7", SDLK_F7},          {"f10", SDLK_F10},
      {"bksp", SDLK_BACKSPACE}, {"del", SDLK_DELETE}, {"home", SDLK_HOME}, {"end", SDLK_END},     {"tab", SDLK_TAB},
      {"1", SDLK_1},        {"6", SDLK_6},      {"7", 0},              {"ESC", 0},               {"stab", 0},
      {"type:x", 0},        {"", 0},
  };
  for (const auto& [token, key] : cases) EXPECT_EQ(key, script_key_for_token(token)) << token;
}

TEST(MenuScript, TitleStepsNameShotsAndQuitAfterTheLastCommand) {
  TitleScript script;
  script.commands = {"wait", "shot", "shot", "quit"};
  script.dir = "out";
  bool quit = false;
  std::string shot;
  script.step(quit, shot);
  EXPECT_TRUE(shot.empty());
  script.step(quit, shot);
  EXPECT_EQ("out/000.png", shot);
  script.step(quit, shot);
  EXPECT_EQ("out/001.png", shot);
  EXPECT_FALSE(quit);
  script.step(quit, shot);
  EXPECT_TRUE(quit);
  bool ended = false;
  TitleScript empty;
  empty.step(ended, shot);
  EXPECT_TRUE(ended);
}

// A script's pad:NAME stands for a button pressed during a capture: the name is stored for the
// capture also when none is running, and the wake-up key is one the menus ignore.
TEST(MenuScript, PadNameIsStoredWithOrWithoutACapture) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
  for (const bool armed : {false, true}) {
    disarm_pad_capture();
    (void)take_captured_pad_button();
    if (armed) arm_pad_capture(SDL_GetTicks() + 100000);
    EXPECT_TRUE(inject_script_input("pad:rightshoulder"));
    EXPECT_FALSE(pad_capture_armed());
    EXPECT_EQ(take_captured_pad_button(), "rightshoulder") << armed;
    SDL_Event event;
    ASSERT_EQ(1, SDL_PollEvent(&event));
    EXPECT_EQ(SDL_KEYDOWN, event.type);
    EXPECT_EQ(SDLK_UNKNOWN, event.key.keysym.sym);
    while (SDL_PollEvent(&event) == 1) {
    }
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(MenuScript, LevelStepsQueueTheShotForThePresenter) {
  LevelScript script;
  script.commands = {"shot", "type:hello_world", "wait"};
  EXPECT_FALSE(script.step());
  EXPECT_EQ("./000.png", script.pending_shot);
  EXPECT_FALSE(script.step());
  EXPECT_FALSE(script.step());
  EXPECT_TRUE(script.step());
  EXPECT_TRUE(script.quit);
}

// A shot the runner could not take before its level ended is said, never lost without a word.
TEST(MenuScript, AShotLeftPendingIsSaid) {
  LevelScript script;
  ::testing::internal::CaptureStderr();
  script.say_untaken_shot();
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  script.commands = {"shot"};
  script.dir = "out";
  EXPECT_FALSE(script.step());
  ::testing::internal::CaptureStderr();
  script.say_untaken_shot();
  EXPECT_EQ("video: the screenshot out/000.png was not taken: the level ended before its next frame\n",
            ::testing::internal::GetCapturedStderr());
}

TEST(MenuScript, TypeWritesIntoTheDescriptionOnlyWhileItIsEdited) {
  const std::optional<MenuModel> model = make_menu_model("desktop", nullptr);
  ASSERT_TRUE(model);
  ReportFormService form(*model);
  form.open();
  form.editor.load("");
  LevelScript script;
  script.commands = {"type:hello_world", "type:", "type:0123456789abcdefghijklmnopqrstuvwxyz", "type:lost"};
  EXPECT_FALSE(script.step(&form));  // open but not editing: nothing
  EXPECT_EQ("", form.editor.text());
  form.editing = true;
  script.next = 0;
  EXPECT_FALSE(script.step(&form));
  EXPECT_EQ("hello world", form.editor.text());
  EXPECT_FALSE(script.step(&form));
  EXPECT_EQ("hello world", form.editor.text());
  EXPECT_FALSE(script.step(&form));  // one event holds 31 bytes
  EXPECT_EQ("hello world0123456789abcdefghijklmnopqrstu", form.editor.text());
  form.editing = false;
  EXPECT_FALSE(script.step(nullptr));
  EXPECT_EQ("hello world0123456789abcdefghijklmnopqrstu", form.editor.text());
}

// The run's script goes from screen to screen: the title's turn ends where the level's begins, and
// the screenshots go on counting.
TEST(MenuScript, TurnsHandTheRunsScriptOn) {
  ScriptCursor run;
  run.commands = {"shot", "wait", "shot", "wait"};
  run.dir = "out";
  {
    TitleScript title;
    const ScriptTurn turn(title, &run);
    bool quit = false;
    std::string shot;
    title.step(quit, shot);
    title.step(quit, shot);
    EXPECT_EQ("out/000.png", shot);
  }
  EXPECT_EQ(2u, run.next);
  {
    LevelScript level;
    const ScriptTurn turn(level, &run);
    EXPECT_FALSE(level.step());
    EXPECT_EQ("out/001.png", level.pending_shot);
    EXPECT_FALSE(level.step());
    EXPECT_TRUE(level.step());  // played out
  }
  TitleScript again;
  const ScriptTurn turn(again, &run);
  bool quit = false;
  std::string shot;
  again.step(quit, shot);
  EXPECT_TRUE(quit);  // nothing starts over
  EXPECT_TRUE(shot.empty());
}

// The program reads the script once, where it starts; a level on its own has none, whatever the
// environment says.
TEST(MenuScript, TheProgramReadsTheScriptAndALevelOnItsOwnHasNone) {
  const ScriptCursor read = menu_script_from("wait,quit", "shots");
  EXPECT_EQ((std::vector<std::string>{"wait", "quit"}), read.commands);
  EXPECT_EQ("shots", read.dir);
  EXPECT_TRUE(menu_script_from(nullptr, nullptr).commands.empty());
  EXPECT_EQ(".", menu_script_from(nullptr, nullptr).dir);
  const testkit::ScopedEnv text("VARDOKE_MENU_SCRIPT", "wait,quit");
  LevelScript level;
  const ScriptTurn turn(level, nullptr);
  EXPECT_TRUE(level.commands.empty());
}

}  // namespace
}  // namespace vardoke::presentation
