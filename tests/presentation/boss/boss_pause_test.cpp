// The boss pause: its four actions, the keys the event pump routes to it, and the staged settings that
// wait for a rebuild of the arena's display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>

#include "presentation/boss/boss_pause.h"
#include "presentation/boss/boss_window_events.h"
#include "presentation/menu/report/report_form.h"
#include "support/key_events.h"

namespace vardoke::presentation {
namespace {

// Each BossPause gets references to the fixture's result and running, so a test that reuses them
// must reset both between cases.
class BossPauseTest : public ::testing::Test {
 protected:
  BossPauseTest() {
    // Every persisted setting is appended as "key=value;", so a test can search for one write,
    // such as "render_scale=3;" after staging a scale of 3.
    options.persist_setting = [this](const std::string& key, const std::string& value) {
      persisted += key + "=" + value + ";";
    };
  }

  // Routes one key through route_boss_key with the fixture's form, result and running flag;
  // without the last argument the key counts as live play, not a replay.
  void press(SDL_Keycode code, BossPause& pause, bool replaying = false) {
    route_boss_key(testkit::keysym(code), form, pause, replaying, result, running);
  }

  GameOptions options;
  // Declared before form because form is built from form_model, and members are initialised in
  // declaration order.
  MenuModel form_model = *make_menu_model("desktop", nullptr);
  ReportFormService form{form_model};
  std::string persisted;
  BossRunResult result;
  bool running = true;
};

TEST_F(BossPauseTest, TheFourActionsWriteTheRunnersFlags) {
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  ASSERT_TRUE(pause.has_pause_screen);
  ASSERT_TRUE(pause.open("pause_boss"));
  EXPECT_EQ("pause_boss", pause.menu.current_screen());

  pause.menu.open("quit");
  EXPECT_EQ("quit_title", pause.menu.activate());
  ASSERT_TRUE(pause.dialog.open);
  EXPECT_EQ("Quit to title?", pause.dialog.title);
  pause.dialog.on_yes();
  EXPECT_TRUE(result.to_title);
  EXPECT_FALSE(result.quit_program);
  EXPECT_FALSE(running);

  // The "yes" above set to_title and cleared running; both go back to a fresh state before the
  // next action is tried.
  result = {};
  running = true;
  pause.quit_key();
  EXPECT_EQ("Exit game?", pause.dialog.title);
  pause.dialog.on_yes();
  EXPECT_TRUE(result.to_title && result.quit_program);
  EXPECT_FALSE(running);

  result = {};
  running = true;
  // Opening a screen puts the cursor on its first row, as the activation at the end shows, so two
  // moves reach the restart row.
  pause.menu.open("pause_boss");
  pause.menu.move(1);
  pause.menu.move(1);  // Resume, Options, Restart Fight
  EXPECT_EQ("restart_level", pause.menu.activate());
  EXPECT_TRUE(result.restart);
  EXPECT_FALSE(running);

  pause.menu.open("pause_boss");
  EXPECT_EQ("resume", pause.menu.activate());
  EXPECT_FALSE(pause.paused);
}

TEST_F(BossPauseTest, PauseAndQuitKeysOpenThePauseOrLeaveAReplay) {
  {
    BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
    press(SDLK_F10, pause, true);  // nothing during a replay
    EXPECT_FALSE(pause.paused);
    EXPECT_TRUE(running);
    press(SDLK_ESCAPE, pause, true);  // a replay is left, not paused
    EXPECT_FALSE(pause.paused);
    EXPECT_TRUE(result.to_title);
    EXPECT_FALSE(running);
  }
  // The replay case ended the run; a new pause starts from a running, unfinished result.
  result = {};
  running = true;
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  press(SDLK_F10, pause);
  ASSERT_TRUE(pause.paused);
  ASSERT_TRUE(pause.dialog.open);
  EXPECT_EQ("Exit game?", pause.dialog.title);
  // The left button is selected first, so Return answers "No" and the pause stays.
  EXPECT_TRUE(pause.dialog.left_selected);
  press(SDLK_RETURN, pause);  // "No": the pause stays open
  EXPECT_FALSE(pause.dialog.open);
  EXPECT_TRUE(pause.paused);
  EXPECT_TRUE(running);
  press(SDLK_ESCAPE, pause);  // Back on the top screen closes it
  EXPECT_FALSE(pause.paused);
  // With the pause closed, Escape opens it again on its top screen instead of leaving for the
  // title.
  press(SDLK_ESCAPE, pause);
  EXPECT_TRUE(pause.paused);
  EXPECT_EQ("pause_boss", pause.menu.current_screen());
  EXPECT_FALSE(result.to_title);
}

TEST_F(BossPauseTest, TheBugReportKeyOpensTheFormOnlyOutsideThePause) {
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  press(SDLK_ESCAPE, pause);
  ASSERT_TRUE(pause.paused);
  // While paused, F5 leaves the form closed.
  press(SDLK_F5, pause);
  EXPECT_FALSE(form.is_open);
  press(SDLK_ESCAPE, pause);
  ASSERT_FALSE(pause.paused);
  press(SDLK_F5, pause, true);  // a replay may be reported too
  EXPECT_TRUE(form.is_open);
  EXPECT_TRUE(running);
}

TEST_F(BossPauseTest, TheDevConsolesBugReportRowOpensTheForm) {
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  ASSERT_TRUE(pause.open("dev"));
  while (pause.menu.current_item()->id != "bug_report") pause.menu.move(1);
  EXPECT_EQ("bug_report", pause.menu.activate());  // no form: the pause stays
  EXPECT_TRUE(pause.paused);

  // Once a bug-report callback is set, the same activation closes the pause before opening the
  // form.
  pause.open_bug_report = [this] { form.open(); };
  EXPECT_EQ("bug_report", pause.menu.activate());
  EXPECT_FALSE(pause.paused);
  EXPECT_TRUE(form.is_open);
  EXPECT_TRUE(running);
}

TEST_F(BossPauseTest, WithoutThePauseScreenThePauseKeyLeavesForTheTitle) {
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  // Without the pause screen, F10 does nothing and Escape leaves for the title, as with a replay.
  pause.model.screens.erase("pause_boss");
  pause.has_pause_screen = false;
  press(SDLK_F10, pause);
  EXPECT_FALSE(pause.paused);
  EXPECT_TRUE(running);
  press(SDLK_ESCAPE, pause);
  EXPECT_FALSE(pause.paused);
  EXPECT_TRUE(result.to_title);
  EXPECT_FALSE(running);
}

TEST_F(BossPauseTest, DisplayKeysWaitForTheRebuildAndVolumesTakeEffectAtOnce) {
  options.render_scale = 2;
  options.enhanced = true;
  options.hd_profile = "xbrz";
  BossPause pause(options, nullptr, nullptr, nullptr, nullptr, result, running);
  // The pending display settings start as a copy of the options given at construction.
  EXPECT_EQ(2, pause.pending.display.render_scale);
  ASSERT_TRUE(pause.open("pause_boss"));

  pause.menu.open("video");
  pause.flow.on_screen("video");
  pause.bindings.stage("render_scale", "3");
  pause.bindings.stage("aspect", "stretch");
  pause.flow.on_screen("pause_boss");  // leaving the options asks
  ASSERT_TRUE(pause.dialog.open);
  EXPECT_EQ("Apply settings now.", pause.dialog.note);
  EXPECT_EQ(SettingsFlow::kApplied, pause.flow.key(3));
  EXPECT_TRUE(pause.pending.requested);
  EXPECT_EQ(3, pause.pending.display.render_scale);
  EXPECT_EQ(std::optional<std::string>("stretch"), pause.pending.aspect);
  // Enhanced was not staged, so it keeps the value copied from the options.
  EXPECT_TRUE(pause.pending.display.enhanced);
  EXPECT_NE(std::string::npos, persisted.find("render_scale=3;"));

  // Cleared so the volume-only round below can show that it never requests a rebuild.
  pause.pending.requested = false;
  pause.flow.on_screen("audio");
  pause.bindings.stage("music_volume", "40");
  pause.flow.on_screen("pause_boss");
  // Whether or not a dialog opens for the volume, any answer is kApplied and no rebuild is
  // requested.
  if (pause.dialog.open) {
    EXPECT_EQ(SettingsFlow::kApplied, pause.flow.key(3));
  }
  EXPECT_FALSE(pause.pending.requested);

  // The six keys that change the arena's display or audio devices wait for a rebuild; a volume
  // takes effect at once.
  for (const char* key : {"hd_profile", "render_scale", "enhanced", "music_device", "sfx_backend", "aspect"}) {
    EXPECT_TRUE(boss_rebuild_key(key)) << key;
  }
  EXPECT_FALSE(boss_rebuild_key("music_volume"));
}

}  // namespace
}  // namespace vardoke::presentation
