#include <gtest/gtest.h>

#include <SDL.h>

#include "map_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/menu.h"

namespace vardoke::presentation {
namespace {

// Key names come from SDL's keymap, which the video subsystem sets up: the dummy driver is enough.
class MenuCapture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    build_menu_model(model);
    bindings.values = {{"key_left", "Left,A"}, {"key_right", ""}, {"pad_jump", "a"}, {"pad_back", "b"}};
    menu.set_clock([this] { return now; });
    disarm_pad_capture();
    take_captured_pad_button();
  }

  // Opens the keyboard or gamepad screen with the cursor on the row of `key`.
  void open_on(const std::string& screen, const std::string& key) {
    menu.open(screen);
    while (menu.current_item()->key != key) menu.move(1);
  }

  // Confirm on the row, armed as the key router does.
  void start_capture() {
    ASSERT_EQ("__capture:" + menu.current_item()->key, menu.activate());
    menu.begin_capture_if_started();
  }

  // A controller button press that the controller layer captured, then the key-0 event it pushes.
  void press_button(const std::string& name) {
    ASSERT_TRUE(offer_pad_capture(name, now));
    menu.capture_key(0);
  }

  MenuRow row() { return menu.rows()[static_cast<std::size_t>(menu.cursor())]; }

  MenuModel model;
  MapBindings bindings;
  Menu menu{model, bindings};
  std::uint32_t now = 1000;
};

TEST_F(MenuCapture, EmptyBindingShowsDashesAndPressUntilTimeout) {
  open_on("controls_keys", "key_right");
  EXPECT_EQ("---", row().value);
  EXPECT_EQ("---", row().second);
  menu.adjust(1);  // no first name yet: Right still selects slot 0
  EXPECT_EQ(0, menu.capture_slot());
  start_capture();
  EXPECT_EQ(6000u, menu.capture_deadline());
  EXPECT_TRUE(pad_capture_armed());
  EXPECT_EQ("Press...", row().value);
  EXPECT_EQ("---", row().second);
  EXPECT_EQ(0, row().slot);
  now = 5999;
  EXPECT_TRUE(menu.capture_live());
  now = 6000;
  EXPECT_FALSE(menu.capture_live());
  EXPECT_EQ("---", row().value);
  EXPECT_FALSE(menu.deliver_capture("Q"));
  EXPECT_EQ("key_right", menu.capturing());  // an expired capture keeps its key until the next move
  menu.move(1);
  EXPECT_EQ("", menu.capturing());
}

TEST_F(MenuCapture, KeyboardCaptureTakesTheKeyName) {
  open_on("controls_keys", "key_left");
  start_capture();
  EXPECT_EQ("Press...", row().value);
  EXPECT_EQ("A", row().second);
  menu.capture_key(SDLK_q);
  EXPECT_EQ("Q,A", bindings.values["key_left"]);
  EXPECT_EQ("", menu.capturing());
  EXPECT_FALSE(pad_capture_armed());
  menu.adjust(1);  // slot 1 now that a first name exists
  EXPECT_EQ(1, menu.capture_slot());
  start_capture();
  EXPECT_EQ("Press...", row().second);
  menu.capture_key(SDLK_LCTRL);
  EXPECT_EQ("Q,Left Ctrl", bindings.values["key_left"]);
}

TEST_F(MenuCapture, EscapeBackspaceAndDelete) {
  struct Row { int slot; SDL_Keycode key; const char* after; int slot_after; };
  const Row rows[] = {
      {0, SDLK_ESCAPE, "Left,A", 0},  // cancels
      {1, SDLK_ESCAPE, "Left,A", 1},
      {1, SDLK_BACKSPACE, "Left", 0},  // removes the second key
      {1, SDLK_DELETE, "Left", 0},
      {0, SDLK_BACKSPACE, "Backspace,A", 0},  // in slot 0 it is a key like any other
  };
  for (const Row& r : rows) {
    bindings.values["key_left"] = "Left,A";
    open_on("controls_keys", "key_left");
    if (r.slot == 1) menu.adjust(1);
    start_capture();
    menu.capture_key(r.key);
    EXPECT_EQ(r.after, bindings.values["key_left"]) << r.slot << " " << r.key;
    EXPECT_EQ("", menu.capturing());
    EXPECT_FALSE(pad_capture_armed());
    EXPECT_EQ(r.slot_after, menu.capture_slot());
  }
}

TEST_F(MenuCapture, KeyboardCaptureIgnoresButtonsButMenuBack) {
  open_on("controls_keys", "key_left");
  start_capture();
  press_button("x");
  EXPECT_EQ("key_left", menu.capturing());
  EXPECT_TRUE(pad_capture_armed());  // armed again until the same deadline
  press_button("b");  // the controller's menu-back
  EXPECT_EQ("", menu.capturing());
  EXPECT_FALSE(pad_capture_armed());
  EXPECT_EQ("Left,A", bindings.values["key_left"]);
}

TEST_F(MenuCapture, ControllerCaptureTakesButtonsOnly) {
  open_on("controls_pad", "pad_jump");
  EXPECT_EQ("Bottom", row().value);  // the built-in label: this model was not relabelled
  start_capture();
  menu.capture_key(SDLK_q);  // keys are ignored
  press_button("back");      // so is the shortcut modifier
  EXPECT_EQ("pad_jump", menu.capturing());
  EXPECT_EQ("a", bindings.values["pad_jump"]);
  press_button("y");
  EXPECT_EQ("y", bindings.values["pad_jump"]);
  EXPECT_EQ("", menu.capturing());
  start_capture();
  menu.capture_key(SDLK_ESCAPE);
  EXPECT_EQ("", menu.capturing());
}

}  // namespace
}  // namespace vardoke::presentation
