// The controller through the level's own event loop: while play has the focus its start button
// pauses, the paused level's menu takes "a" as Return and "b" as Escape, and with the modifier held
// "y" opens the power-up picker, whose d-pad then moves the selection.
#include <gtest/gtest.h>

#include "presentation/level/loaded_fixture.h"
#include "presentation/input/pad_controller.h"
#include "presentation/input/gamepad.h"
#include "presentation/platform/level_events.h"
#include "presentation/input/virtual_pad.h"

namespace vardoke::presentation {
namespace {

class GamepadFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
    init_gamepad(pad_state, GameOptions{});
    pad = std::make_unique<testkit::VirtualPad>();
    ASSERT_TRUE(pad->attached()) << SDL_GetError();
    testing::make_level(world, 1);
    deps.world = &world;
    deps.options = &options;
    deps.quit_title = &quit_title;
    deps.loaded_save = &loaded_save;
    deps.level = 1;
    model = *make_menu_model("desktop", &pad_state);
    pause = std::make_unique<PauseService>(model, true, deps);
    poll();
  }
  void TearDown() override {
    pad.reset();
    shutdown_gamepad(pad_state);
    SDL_Quit();
  }
  // One frame's drain of the queue; the controller's events arrive inside it, as in a level.
  void poll() { ASSERT_FALSE(poll_level_events({nullptr, pause.get(), &picker, &world.state, &quit_title, true, nullptr, &pad_state})); }
  void press(SDL_GameControllerButton button, bool down) {
    pad->set_button(button, down);
    poll();
  }
  void tap(SDL_GameControllerButton button) {
    press(button, true);
    press(button, false);
  }

  PadState pad_state;  // the session's, which the level's event loop is handed
  std::unique_ptr<testkit::VirtualPad> pad;
  Loaded world;
  GameOptions options;
  bool quit_title = false;
  std::optional<SaveState> loaded_save;
  MenuModel model;
  PauseServiceDeps deps;
  std::unique_ptr<PauseService> pause;
  CheatPicker picker;
};

TEST_F(GamepadFocusTest, StartPausesAndTheMenuTakesTheFaceButtons) {
  tap(SDL_CONTROLLER_BUTTON_A);  // a jump in play: no key
  EXPECT_FALSE(pause->paused);
  tap(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(pause->paused);
  EXPECT_EQ("pause", pause->menu.current_screen());
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(1, pause->menu.cursor());
  tap(SDL_CONTROLLER_BUTTON_B);  // back on the last screen resumes
  EXPECT_FALSE(pause->paused);
  EXPECT_FALSE(pad_state.gameplay_focus);  // the loop puts back the menus' focus it found
}

TEST_F(GamepadFocusTest, TheModifierWithYOpensThePicker) {
  press(SDL_CONTROLLER_BUTTON_BACK, true);
  tap(SDL_CONTROLLER_BUTTON_Y);
  press(SDL_CONTROLLER_BUTTON_BACK, false);
  ASSERT_TRUE(picker.open);
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(5, picker.selected);
  tap(SDL_CONTROLLER_BUTTON_B);  // the picker has the menus' focus: back closes it
  EXPECT_FALSE(picker.open);
  EXPECT_FALSE(pause->paused);
}

}  // namespace
}  // namespace vardoke::presentation
