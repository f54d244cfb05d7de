// The level's keys: the cheat picker, the grants, the pause key with and without a menu, the keys of a
// paused level and the hotkeys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/level/loaded_fixture.h"
#include "presentation/platform/level_events.h"
#include "support/key_events.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Tests handle_level_key and poll_level_events against a loaded level-1 world, a desktop menu
// model and a PauseService, through LevelEventTargets built from the fixture. The cheats flag,
// whether the pause service has a menu, and whether a report form is given decide what each key
// does. While the picker, the pause menu or the form is open, that target takes the keys;
// otherwise they act as the level's hotkeys. grant_power_up is also checked on its own for each of
// its six power-ups.
SDL_Keysym key(SDL_Keycode code) { return testkit::keysym(code); }

class LevelEventsTest : public ::testing::Test {
 protected:
  // The service starts without a menu, so Escape heads for the title; with_menu rebuilds it with
  // the menu.
  LevelEventsTest() {
    testing::make_level(world, 1);
    deps.world = &world;
    deps.options = &options;
    deps.quit_title = &quit_title;
    deps.loaded_save = &loaded_save;
    deps.level = 1;
    model = *make_menu_model("desktop", nullptr);
    pause = std::make_unique<PauseService>(model, false, deps);
    // The tests that poll read the one SDL queue, which other tests may have left keys in.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void with_menu() { pause = std::make_unique<PauseService>(model, true, deps); }

  // Built fresh for each call; cheats decides whether F7 may open the picker.
  LevelEventTargets targets(bool cheats) {
    return {nullptr, pause.get(), &picker, &world.state, &quit_title, cheats};
  }

  Loaded world;
  GameOptions options;
  bool quit_title = false;
  std::optional<SaveState> loaded_save;
  MenuModel model;
  PauseServiceDeps deps;
  std::unique_ptr<PauseService> pause;
  CheatPicker picker;
};

// Up from the first row wraps to the last (5), and Down and then s each move one row down, to 1.
// The digit 4 grants the fourth entry, EXTRA LIFE, prints it and closes the picker.
TEST_F(LevelEventsTest, PickerNavigatesAndGrants) {
  handle_level_key(targets(false), key(SDLK_F7));
  EXPECT_FALSE(picker.open);  // cheats not allowed
  handle_level_key(targets(true), key(SDLK_F7));
  ASSERT_TRUE(picker.open);
  handle_level_key(targets(true), key(SDLK_UP));
  EXPECT_EQ(5, picker.selected);
  handle_level_key(targets(true), key(SDLK_DOWN));
  handle_level_key(targets(true), key(SDLK_s));
  EXPECT_EQ(1, picker.selected);
  world.state.lives = 3;
  ::testing::internal::CaptureStdout();
  handle_level_key(targets(true), key(SDLK_4));
  EXPECT_EQ("cheat: granted EXTRA LIFE\n", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(4, world.state.lives);
  EXPECT_FALSE(picker.open);
  handle_level_key(targets(true), key(SDLK_F7));
  handle_level_key(targets(true), key(SDLK_ESCAPE));  // Back closes the picker, it does not pause
  EXPECT_FALSE(picker.open);
  EXPECT_FALSE(quit_title);
}

// Each grant prints its name and changes the state. The timer grant raises 80 to 99 and sets the
// flash. Extra life leaves lives already at 99 at 99. The shield sets the hurt timer.
TEST_F(LevelEventsTest, Grants) {
  systems::SystemsState& s = world.state;
  s.timer = 80;
  s.lives = 99;
  ::testing::internal::CaptureStdout();
  for (std::int32_t n = 0; n < 6; ++n) grant_power_up(s, n);
  EXPECT_EQ(
      "cheat: granted SPRING\ncheat: granted BOMB\ncheat: granted TIMER\ncheat: granted EXTRA LIFE\n"
      "cheat: granted SHIELD\ncheat: granted AXE\n",
      ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(34, s.player_y_vel);
  EXPECT_EQ(1, s.bomb_active);
  EXPECT_EQ(60, s.timer_bonus_flash);
  EXPECT_EQ(99, s.timer);
  EXPECT_EQ(99, s.lives);
  EXPECT_EQ(99, s.hurt_timer);
  EXPECT_EQ(1, s.has_axe);
}

// Without a pause menu, Escape sets quit_title instead of pausing.
TEST_F(LevelEventsTest, PauseWithoutAMenuEndsTowardsTheTitle) {
  handle_level_key(targets(false), key(SDLK_ESCAPE));
  EXPECT_TRUE(quit_title);
  EXPECT_FALSE(pause->paused);
}

// With a menu, Escape pauses and the menu then takes Down; F6 saves nothing while paused, and
// Escape on the top screen resumes. F10 pauses and opens the exit confirmation.
TEST_F(LevelEventsTest, PauseOpensTheMenuWhichThenHasTheKeys) {
  with_menu();
  handle_level_key(targets(false), key(SDLK_ESCAPE));
  EXPECT_FALSE(quit_title);
  ASSERT_TRUE(pause->paused);
  EXPECT_EQ("pause", pause->menu.current_screen());
  handle_level_key(targets(false), key(SDLK_DOWN));
  EXPECT_EQ(1, pause->menu.cursor());
  handle_level_key(targets(false), key(SDLK_F6));  // no quick save while paused
  EXPECT_FALSE(world.save_toast.active);
  handle_level_key(targets(false), key(SDLK_ESCAPE));  // Back on the last screen resumes
  EXPECT_FALSE(pause->paused);
  handle_level_key(targets(false), key(SDLK_F10));
  EXPECT_TRUE(pause->paused);
  EXPECT_TRUE(pause->confirm.open);
  EXPECT_EQ("Exit game?", pause->confirm.title);
}

// F6 writes the game to options.save_path and reports it on stderr; F9 then loads it, setting the
// service's loaded flag and filling loaded_save.
TEST_F(LevelEventsTest, QuickSaveHotkey) {
  testkit::TempDir dir;
  options.save_path = (dir.path() / "quicksave.sav").string();
  ::testing::internal::CaptureStderr();
  handle_level_key(targets(false), key(SDLK_F6));
  EXPECT_EQ("save: game written to " + options.save_path + "\n", ::testing::internal::GetCapturedStderr());
  handle_level_key(targets(false), key(SDLK_F9));
  EXPECT_TRUE(pause->loaded);
  EXPECT_TRUE(loaded_save.has_value());
}

// F5 opens the form without pausing. The pushed Escape is read by poll_level_events and goes to
// the form, which opens its save confirmation, and poll returns false.
TEST_F(LevelEventsTest, TheBugReportKeyOpensTheFormWhichThenTakesEveryEvent) {
  with_menu();
  ReportFormService form(model);
  LevelEventTargets t = targets(false);
  t.form = &form;
  handle_level_key(t, key(SDLK_F5));
  ASSERT_TRUE(form.is_open);
  EXPECT_FALSE(pause->paused);
  testkit::push_key_down(SDLK_ESCAPE);
  EXPECT_FALSE(poll_level_events(t));
  EXPECT_TRUE(form.confirm.open);  // the form asked to save; the level did not pause
  EXPECT_FALSE(pause->paused);

  t.form = nullptr;  // an owner without a form: the key does nothing
  form.is_open = false;
  handle_level_key(t, key(SDLK_F5));
  EXPECT_FALSE(pause->paused);
}

}  // namespace
}  // namespace vardoke::presentation
