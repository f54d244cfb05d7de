/*
 * Tests how keycodes become dialog codes and how route_menu_key sends a key to an open
 * ConfirmDialog, the Menu, or a running key capture. The fixture starts SDL's video subsystem once
 * for the suite and builds the full menu model for each test. It gives Menu a clock lambda that
 * reads `now`, so a test moves time by assigning to that field. Each key() call passes the
 * dialog's open flag, the settings flow and the menu, plus a callback that counts how often the
 * menu closes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "map_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/menu_keys.h"

namespace vardoke::presentation {
namespace {

// Key names and keycodes under SDL's dummy video driver.
class MenuKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The dummy driver must be chosen before SDL_InitSubSystem reads SDL_VIDEODRIVER, so the suite
    // runs without a display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    build_menu_model(model);
    // The Left action is bound to both Left and A, so SDLK_a counts as a Left key below, and the
    // start level begins at "1".
    bindings.values = {{"key_left", "Left,A"}, {"menu.start_level", "1"}};
    // The lambda reads the field through `this` on each call, so a later write to `now` moves the
    // menu's clock.
    menu.set_clock([this] { return now; });
  }

  bool key(SDL_Keycode k) {
    return route_menu_key(k, &dialog.open, flow, menu, [this] { ++closed; });
  }

  MenuModel model;
  MapBindings bindings;
  // Menu and flow take references to the members above them; members are built in declaration
  // order, so these lines must stay below model, bindings, session and dialog.
  Menu menu{model, bindings};
  SettingsSession session;
  ConfirmDialog dialog;
  SettingsFlow flow{model, session, dialog, SettingsFlow::Hooks{}};
  std::uint32_t now = 20000;
  int closed = 0;
};

TEST(DialogKeyCode, DefaultKeysOfEachAction) {
  struct Row { SDL_Keycode key; int code; };
  // Left/A/Up/W give 1, Right/D/Down/S give 2, the three confirm keys give 3, Escape gives 4, and
  // anything else, keycode 0 included, gives 0.
  const Row rows[] = {{SDLK_LEFT, 1}, {SDLK_a, 1},      {SDLK_UP, 1},    {SDLK_w, 1},     {SDLK_RIGHT, 2},
                      {SDLK_d, 2},    {SDLK_DOWN, 2},   {SDLK_s, 2},     {SDLK_RETURN, 3}, {SDLK_KP_ENTER, 3},
                      {SDLK_SPACE, 3}, {SDLK_ESCAPE, 4}, {SDLK_q, 0},     {SDLK_F10, 0},   {0, 0}};
  // SDL_GetKeyName labels a failing row; it needs the video subsystem started by the fixture.
  for (const Row& r : rows) EXPECT_EQ(r.code, dialog_key_code(r.key)) << SDL_GetKeyName(r.key);
}

TEST_F(MenuKeys, NavigationAndClosing) {
  menu.open("main");
  // With no dialog open, route_menu_key returns false for a menu key, and the cursor moves from
  // row 0 to row 1.
  EXPECT_FALSE(key(SDLK_DOWN));
  EXPECT_EQ(1, menu.cursor());
  key(SDLK_UP);
  // Up returns to the Start row, where Right steps the start-level choice from 1 to 2.
  key(SDLK_RIGHT);
  EXPECT_EQ("2", bindings.values["menu.start_level"]);
  key(SDLK_a);  // a Left key
  EXPECT_EQ("1", bindings.values["menu.start_level"]);
  key(SDLK_DOWN);
  key(SDLK_DOWN);
  // Two Downs from Start reach row 2, which Enter opens as the options screen.
  key(SDLK_RETURN);
  EXPECT_EQ("options", menu.current_screen());
  key(SDLK_ESCAPE);
  EXPECT_EQ("main", menu.current_screen());
  EXPECT_EQ(0, closed);
  key(SDLK_ESCAPE);  // Back on the only screen closes the menu
  EXPECT_FALSE(menu.is_open());
  EXPECT_EQ(1, closed);
}

TEST_F(MenuKeys, TheOpenDialogTakesTheKeys) {
  menu.open("main");
  int yes = 0;
  dialog.ask("Exit game?", [&] { ++yes; });
  EXPECT_TRUE(key(SDLK_DOWN));  // moves the dialog's choice, not the menu
  EXPECT_EQ(0, menu.cursor());
  EXPECT_FALSE(dialog.left_selected);
  EXPECT_TRUE(key(SDLK_q));  // code 0: consumed
  EXPECT_TRUE(dialog.open);
  EXPECT_TRUE(key(SDLK_RETURN));
  EXPECT_EQ(1, yes);
  EXPECT_FALSE(dialog.open);
  dialog.ask("Exit game?", [&] { ++yes; });
  EXPECT_TRUE(key(SDLK_ESCAPE));  // Back goes to the dialog as code 4
  EXPECT_FALSE(dialog.open);
  EXPECT_TRUE(menu.is_open());
  EXPECT_EQ(0, closed);
  EXPECT_EQ(1, yes);
}

TEST_F(MenuKeys, ACaptureLastsFiveSecondsFromItsKey) {
  menu.open("controls_keys");
  // Arming and then disarming leaves the capture disarmed, so the later true can only come from
  // the Confirm key.
  arm_pad_capture(0);
  disarm_pad_capture();
  key(SDLK_RETURN);  // Confirm on "Left"
  EXPECT_EQ("key_left", menu.capturing());
  // The deadline is the key's time plus five seconds: 20000 + 5000 = 25000.
  EXPECT_EQ(25000u, menu.capture_deadline());
  EXPECT_TRUE(pad_capture_armed());
  now = 24999;
  key(SDLK_DOWN);  // still live: the Down key is the captured key
  // The captured key replaces the first entry of "Left,A". The cursor stays at 0 because the key
  // went to the capture, not to navigation.
  EXPECT_EQ("Down,A", bindings.values["key_left"]);
  EXPECT_EQ(0, menu.cursor());
  // Enter on Left at 24999 starts a new capture with a deadline of 24999 + 5000 = 29999, so by
  // 30000 that capture has lapsed.
  key(SDLK_RETURN);
  now = 30000;  // expired
  key(SDLK_DOWN);
  EXPECT_EQ(1, menu.cursor());  // an ordinary menu key again
  EXPECT_EQ("Down,A", bindings.values["key_left"]);
}

}  // namespace
}  // namespace vardoke::presentation
