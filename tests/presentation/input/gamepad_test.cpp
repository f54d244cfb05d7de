// The controller under SDL's dummy drivers with virtual controllers: the lines on hot-plug, the keys
// its buttons push by focus and modifier, triggers as buttons, the binding capture, the held state
// gameplay samples and the glyph family of the open controller.
#include "presentation/input/gamepad.h"

#include <gtest/gtest.h>

#include "presentation/front/intro.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/input/pad_controller.h"
#include "presentation/input/pad_names.h"
#include "presentation/platform/tick_input.h"
#include "presentation/input/virtual_pad.h"

namespace vardoke::presentation {
namespace {

using testkit::pump_keys;
using testkit::VirtualPad;
using Keys = std::vector<std::int32_t>;

// Each test gets SDL video and events under the dummy driver and a session controller state
// started with default options. The setting is a hint applied before SDL_Init, so it takes effect
// whatever the environment names.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
    start(GameOptions{});
  }
  // The capture and pad_bindings() are reached without a state argument, so they outlive the
  // fixture. They are cleared here so the next test starts with no armed capture, no leftover
  // captured name and no bindings set by another test.
  void TearDown() override {
    pads_.clear();
    shutdown_gamepad(controller_);
    disarm_pad_capture();
    (void)take_captured_pad_button();
    pad_bindings() = PadBindings{};
    SDL_Quit();
  }
  // Shuts the state down before starting it again, so a test can restart it with its own options
  // after SetUp already started it with defaults. The pump drops whatever keys the start queued,
  // so each test's first pump_keys sees only its own input.
  void start(const GameOptions& options) {
    shutdown_gamepad(controller_);
    init_gamepad(controller_, options);
    (void)pump_keys();
  }
  // The Switch Pro ids are the default. pads_ owns each device, so it stays attached until
  // TearDown clears the list. The pump lets the hot-plug reach the controller state before the
  // caller looks at it.
  VirtualPad& plug(std::uint16_t vendor = testkit::kSwitchProVendor,
                   std::uint16_t product = testkit::kSwitchProProduct) {
    pads_.push_back(std::make_unique<VirtualPad>(vendor, product));
    (void)pump_keys();
    return *pads_.back();
  }
  // Presses and releases one button; the keys the two presses pushed.
  Keys tap(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.set_button(button, true);
    Keys keys = pump_keys();
    pad.set_button(button, false);
    const Keys up = pump_keys();
    // A press shows up as the key code and a release as its negative, as the tables below spell
    // out with SDLK_RETURN and -SDLK_RETURN; the down keys come first here.
    keys.insert(keys.end(), up.begin(), up.end());
    return keys;
  }

  PadState controller_;  // the session's, which the event watch keeps
  std::vector<std::unique_ptr<VirtualPad>> pads_;
};

// Only one controller is open at a time. A second plug is silent, and losing the open one hands
// over to the remaining pad with both lines printed.
TEST_F(GamepadTest, PluggingAndUnpluggingPrintTheirLinesAndTheNextPadTakesOver) {
  ::testing::internal::CaptureStdout();
  VirtualPad& first = plug();
  ASSERT_TRUE(first.attached()) << SDL_GetError();
  // The expected line is built from the name SDL reports for the open device, so it matches
  // whatever name the virtual controller gets.
  const std::string name = SDL_GameControllerName(controller_.open);
  EXPECT_EQ("gamepad: " + name + " connected\n", ::testing::internal::GetCapturedStdout());

  ::testing::internal::CaptureStdout();
  VirtualPad& second = plug(testkit::kXbox360Vendor, testkit::kXbox360Product);
  EXPECT_EQ("", ::testing::internal::GetCapturedStdout());  // one controller at a time
  // The takeover is checked by joystick instance after the first pad goes, not by the printed name
  // alone.
  const SDL_JoystickID second_id = second.instance_id();

  ::testing::internal::CaptureStdout();
  first.detach();
  (void)pump_keys();
  ASSERT_NE(nullptr, controller_.open);
  const std::string next = SDL_GameControllerName(controller_.open);
  EXPECT_EQ("gamepad: disconnected\ngamepad: " + next + " connected\n", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(second_id, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_.open)));

  ::testing::internal::CaptureStdout();
  second.detach();
  (void)pump_keys();
  EXPECT_EQ("gamepad: disconnected\n", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(nullptr, controller_.open);
}

// Out of play the face buttons, start and the d-pad push menu keys. In play, A and X push nothing
// because they are read as held state. With the modifier in play, the shoulders, Y and X push
// function keys, while out of play the same shortcuts push nothing.
TEST_F(GamepadTest, ButtonsPushKeysByFocusAndModifier) {
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  struct Case {
    bool gameplay;
    bool modifier;
    SDL_GameControllerButton button;
    Keys keys;
  } cases[] = {
      {false, false, SDL_CONTROLLER_BUTTON_A, {SDLK_RETURN, -SDLK_RETURN}},
      {false, false, SDL_CONTROLLER_BUTTON_B, {SDLK_ESCAPE, -SDLK_ESCAPE}},
      {false, false, SDL_CONTROLLER_BUTTON_START, {SDLK_ESCAPE, -SDLK_ESCAPE}},
      {false, false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {SDLK_DOWN, -SDLK_DOWN}},
      {false, false, SDL_CONTROLLER_BUTTON_X, {}},
      {false, true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}},  // shortcuts belong to play
      {true, false, SDL_CONTROLLER_BUTTON_A, {}},              // jump is read as held state
      {true, false, SDL_CONTROLLER_BUTTON_X, {}},
      {true, false, SDL_CONTROLLER_BUTTON_START, {SDLK_ESCAPE, -SDLK_ESCAPE}},
      {true, false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {SDLK_RIGHT, -SDLK_RIGHT}},
      {true, true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {SDLK_F6, -SDLK_F6}},
      {true, true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {SDLK_F9, -SDLK_F9}},
      {true, true, SDL_CONTROLLER_BUTTON_Y, {SDLK_F7, -SDLK_F7}},
      {true, true, SDL_CONTROLLER_BUTTON_X, {SDLK_F5, -SDLK_F5}},
  };
  for (const Case& c : cases) {
    controller_.gameplay_focus = c.gameplay;
    // The modifier is set again on every row, so no row inherits the previous row's modifier and
    // the order of the rows does not matter.
    pad.set_button(SDL_CONTROLLER_BUTTON_BACK, c.modifier);
    EXPECT_EQ(Keys{}, pump_keys());  // the modifier itself pushes nothing
    EXPECT_EQ(c.keys, tap(pad, c.button)) << c.gameplay << c.modifier << ' ' << c.button;
  }
}

// Triggers only act as buttons once bound: here confirm goes to the right trigger and attack to
// the left. The device's range maps onto the trigger's half scale: -32768 reads as 0, 0 as 16384,
// and 30000 as the 31383 asserted below, which is past half way.
TEST_F(GamepadTest, TriggersActAsButtonsBeyondHalfWay) {
  GameOptions options;
  options.pad_confirm = "righttrigger";
  options.pad_attack = "lefttrigger";
  start(options);
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_EQ(Keys{SDLK_RETURN}, pump_keys());
  EXPECT_EQ(31383, SDL_GameControllerGetAxis(controller_.open, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 31000);
  // The push happens on the crossing only; moving further while already past half way adds no
  // press.
  EXPECT_EQ(Keys{}, pump_keys());  // still pressed: no second press
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  EXPECT_EQ(Keys{-SDLK_RETURN}, pump_keys());

  EXPECT_FALSE(pad_attack_held(controller_));
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  (void)pump_keys();
  EXPECT_TRUE(pad_attack_held(controller_));
  // A binding list that names the trigger is read through the same half-way rule as the attack
  // button.
  EXPECT_TRUE(pad_binding_pressed(controller_, {"lefttrigger"}));
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);  // 16384 on the trigger's scale: not beyond
  (void)pump_keys();
  EXPECT_FALSE(pad_attack_held(controller_));
}

// The capture is armed with a deadline 60 seconds after the current tick count. The d-pad and the
// guide button neither end it nor push anything. The first other button ends it, and its name can
// then be taken once.
TEST_F(GamepadTest, ACaptureTakesOneButtonAndIgnoresTheDpad) {
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  arm_pad_capture(SDL_GetTicks() + 60000);
  EXPECT_EQ(Keys{}, tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  EXPECT_EQ(Keys{}, tap(pad, SDL_CONTROLLER_BUTTON_GUIDE));
  EXPECT_TRUE(pad_capture_armed());
  EXPECT_EQ(Keys{SDLK_UNKNOWN}, tap(pad, SDL_CONTROLLER_BUTTON_Y));  // wakes the menu; the release says nothing
  EXPECT_FALSE(pad_capture_armed());
  EXPECT_EQ(std::optional<std::string>("y"), take_captured_pad_button());

  arm_pad_capture(SDL_GetTicks() + 60000);
  // A trigger past half way is captured by its name, just as a button is.
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  EXPECT_EQ(Keys{SDLK_UNKNOWN}, pump_keys());
  EXPECT_EQ(std::optional<std::string>("lefttrigger"), take_captured_pad_button());
  pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  EXPECT_EQ(Keys{}, pump_keys());  // the trigger is bound to nothing in the menus
}

// A deadline equal to the current tick count already counts as expired. The capture ends without
// taking anything, and A goes on to push Return down and up as usual.
TEST_F(GamepadTest, AnExpiredCaptureEndsAndThePressCountsAsUsual) {
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  arm_pad_capture(SDL_GetTicks());
  EXPECT_EQ((Keys{SDLK_RETURN, -SDLK_RETURN}), tap(pad, SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(pad_capture_armed());
  EXPECT_EQ(std::nullopt, take_captured_pad_button());
}

// With no controller open, every held query is false. Each row is read as five letters, L R J D A,
// with a dot for each one not held.
TEST_F(GamepadTest, HeldStateReadsDpadStickAndBindings) {
  EXPECT_FALSE(pad_left_held(controller_) || pad_right_held(controller_) || pad_jump_held(controller_) ||
               pad_down_held(controller_) || pad_attack_held(controller_));
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  const auto held = [this] {
    return std::string{pad_left_held(controller_) ? 'L' : '.', pad_right_held(controller_) ? 'R' : '.',
                       pad_jump_held(controller_) ? 'J' : '.', pad_down_held(controller_) ? 'D' : '.',
                       pad_attack_held(controller_) ? 'A' : '.'};
  };
  // The stick rows show that, with the default options, ±9000 counts as held and ±8000 does not.
  // D-pad up and stick up both read as jump. Holding the modifier (BACK) hides the held jump and
  // attack.
  struct Case {
    const char* what;
    std::vector<SDL_GameControllerButton> buttons;
    std::int16_t x, y;
    const char* held;
  } cases[] = {
      {"nothing", {}, 0, 0, "....."},
      {"d-pad left", {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0, 0, "L...."},
      {"d-pad right and down", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, 0, ".R.D."},
      {"d-pad up", {SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, "..J.."},
      {"stick past the dead zone", {}, -9000, 9000, "L..D."},
      {"stick up and right", {}, 9000, -9000, ".RJ.."},
      {"stick on the dead zone", {}, 8000, -8000, "....."},
      {"jump and attack", {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X}, 0, 0, "..J.A"},
      {"with the modifier", {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_BACK}, 0, 0, "....."},
  };
  for (const Case& c : cases) {
    // Every button is released before a row presses its own, and both axes are set on each row, so
    // a row's result depends on that row alone.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) pad.set_button(static_cast<SDL_GameControllerButton>(b), false);
    for (const SDL_GameControllerButton b : c.buttons) pad.set_button(b, true);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    (void)pump_keys();
    EXPECT_EQ(c.held, held()) << c.what;
  }
}

// Changing pad_bindings() between rows checks that either the confirm binding or the jump binding
// skips, while B and X do not. After the release, no row is still counted as held.
TEST_F(GamepadTest, TheConfirmAndJumpButtonsSkipTheIntroPicturesAndBackPushesEscape) {
  EXPECT_FALSE(title_skip_held(&controller_));
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  struct Case {
    const char* what;
    std::vector<std::string> confirm, jump;
    SDL_GameControllerButton button;
    bool skips;
  } cases[] = {
      {"the default confirm and jump button", {"a"}, {"a"}, SDL_CONTROLLER_BUTTON_A, true},
      {"confirm bound apart", {"y"}, {"a"}, SDL_CONTROLLER_BUTTON_Y, true},
      {"jump bound apart", {"a"}, {"rightshoulder"}, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true},
      {"the back button", {"a"}, {"a"}, SDL_CONTROLLER_BUTTON_B, false},
      {"the attack button", {"a"}, {"a"}, SDL_CONTROLLER_BUTTON_X, false},
  };
  for (const Case& c : cases) {
    pad_bindings().confirm = c.confirm;
    pad_bindings().jump = c.jump;
    pad.set_button(c.button, true);
    (void)pump_keys();
    EXPECT_EQ(c.skips, title_skip_held(&controller_)) << c.what;
    pad.set_button(c.button, false);
    (void)pump_keys();
    EXPECT_FALSE(title_skip_held(&controller_)) << c.what << ", released";
  }
  // The intro's pictures end on a key-down bound to Back; out of play the back button pushes one.
  pad_bindings() = PadBindings{};
  // The bindings are back to their defaults here, so B is the back button. Only the first key it
  // pushes, the down, is checked against KeyAction::Back.
  const Keys keys = tap(pad, SDL_CONTROLLER_BUTTON_B);
  ASSERT_FALSE(keys.empty());
  EXPECT_TRUE(key_is_bound(keys.front(), KeyAction::Back));
}

// The d-pad right, A, X and the stick pushed down by 20000 are all held before one sample. As
// asserted, A comes through as up rather than jump, X as attack, and the stick as down.
TEST_F(GamepadTest, TheTickSamplerJoinsTheControllerToTheKeys) {
  VirtualPad& pad = plug();
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
  pad.set_button(SDL_CONTROLLER_BUTTON_X, true);
  pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
  (void)pump_keys();
  ReplayInputs no_replay;
  AutofireState autofire;
  systems::SystemsState world;
  bool running = true;
  const systems::TickInput in = sample_tick_input(no_replay, 0, "off", autofire, world, running, &controller_);
  EXPECT_FALSE(in.left);
  EXPECT_TRUE(in.right);
  EXPECT_TRUE(in.up);
  EXPECT_TRUE(in.down);
  EXPECT_TRUE(in.attack);
  EXPECT_FALSE(in.jump);
}

// Each pad is local to its row and is detached and pumped before the next one is plugged, so only
// one is ever open. With no family, the label lookup gets -1.
TEST_F(GamepadTest, TheGlyphFamilyFollowsTheOpenController) {
  EXPECT_EQ(std::nullopt, detect_pad_glyph_family(&controller_));
  struct Case {
    std::uint16_t vendor, product;
    std::optional<int> family;
    const char* bottom;
  } cases[] = {
      {testkit::kSwitchProVendor, testkit::kSwitchProProduct, kPadGlyphNintendo, "B - bottom"},
      {testkit::kXbox360Vendor, testkit::kXbox360Product, kPadGlyphXbox, "A - bottom"},
      {testkit::kPs4Vendor, testkit::kPs4Product, kPadGlyphPlayStation, "Cross"},
  };
  for (const Case& c : cases) {
    VirtualPad pad(c.vendor, c.product);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    (void)pump_keys();
    const std::optional<int> family = detect_pad_glyph_family(&controller_);
    EXPECT_EQ(c.family, family) << c.vendor;
    EXPECT_EQ(c.bottom, pad_glyph_label("a", family.value_or(-1))) << c.vendor;
    pad.detach();
    (void)pump_keys();
  }
  EXPECT_EQ(std::nullopt, detect_pad_glyph_family(&controller_));
}

// The unknown names go to stderr when the session starts. The known "b" survives in the jump list,
// and the attack list, left with no known name, reads {"x"}. The dead zone is taken as given.
TEST_F(GamepadTest, UnknownButtonNamesAreReportedAtSessionStart) {
  GameOptions options;
  options.pad_attack = "zz";
  options.pad_jump = "b, leftx";
  options.pad_deadzone = 12000;
  ::testing::internal::CaptureStderr();
  start(options);
  EXPECT_EQ("gamepad: unknown button name 'leftx'\ngamepad: unknown button name 'zz'\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(std::vector<std::string>{"x"}, pad_bindings().attack);
  EXPECT_EQ(std::vector<std::string>{"b"}, pad_bindings().jump);
  EXPECT_EQ(12000, pad_bindings().deadzone);
}

// Starting the game-controller subsystem by hand before init_gamepad is what prints the warning. A
// second init on that already started state only takes the bindings and prints nothing.
TEST_F(GamepadTest, ControllersStartedEarlierAreNamedAsSuch) {
  shutdown_gamepad(controller_);
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
  ::testing::internal::CaptureStderr();
  init_gamepad(controller_, GameOptions{});
  EXPECT_EQ("gamepad: controllers were initialised before the button-position hint; a Switch-type pad may read by "
            "its printed labels\n",
            ::testing::internal::GetCapturedStderr());
  ::testing::internal::CaptureStderr();
  init_gamepad(controller_, GameOptions{});  // once started, a session start only takes the bindings
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  // This quit matches the init done by hand at the top of this test.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace vardoke::presentation
