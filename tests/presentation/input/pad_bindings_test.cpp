/*
 * Checks the gamepad bindings: parsing of button-name lists, the mapping of option names to the
 * live lists, a session start from the defaults, the dead-zone option and the one-shot capture of
 * a pressed button. The bindings and the capture are process-wide, so the fixture resets both
 * after each test. Capture follows a fixed order: arm it with a deadline, offer presses until one
 * is taken or the deadline passes, then take the name once.
 */
#include "presentation/input/pad_bindings.h"

#include <gtest/gtest.h>

namespace vardoke::presentation {
namespace {

class PadBindingsTest : public ::testing::Test {
 protected:
  // Clears all three pieces of shared state: the live lists, the armed capture and any captured
  // name not yet taken.
  void TearDown() override {
    pad_bindings() = PadBindings{};
    disarm_pad_capture();
    (void)take_captured_pad_button();
  }
};

TEST_F(PadBindingsTest, ParseKeepsKnownButtonsAndTriggersOnce) {
  // Each case gives a raw value and the list it should parse to. Names are lowered to SDL's
  // spelling, duplicates are dropped after lowering, unknown names and stick axes are dropped, and
  // no more than two names are kept.
  struct Case {
    const char* value;
    std::vector<std::string> names;
  } cases[] = {
      {"a", {"a"}},
      {" b , lefttrigger", {"b", "lefttrigger"}},
      {"a,a", {"a"}},
      {"A,x", {"a", "x"}},  // SDL reads names in any case and spells them its own way
      {"a,A", {"a"}},
      {"bogus", {}},
      {"leftx,righttrigger", {"righttrigger"}},  // a stick's axis is no button
      {"", {}},
      {"x,y,b", {"x", "y"}},  // at most two names are read
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, parse_pad_binding_list(c.value)) << c.value;
}

TEST_F(PadBindingsTest, SlotsNameTheFiveLiveLists) {
  // The slot is a pointer into the live PadBindings, so writing through it changes what play
  // reads. Options that are not button lists give nullptr.
  EXPECT_EQ(pad_binding_slot("pad_jump"), &pad_bindings().jump);
  EXPECT_EQ(pad_binding_slot("pad_pause"), &pad_bindings().pause);
  EXPECT_EQ(pad_binding_slot("pad_deadzone"), nullptr);
  EXPECT_EQ(pad_binding_slot("key_left"), nullptr);
  EXPECT_EQ(pad_bindings().modifier, std::vector<std::string>{"back"});
}

TEST_F(PadBindingsTest, TheSessionStartsFromTheDefaultsAndNamesWhatItDrops) {
  // Values left over from play, which the session start must not keep.
  pad_bindings().back = {"y"};
  pad_bindings().quick_save = {"a"};
  PresentationOptions options;
  options.pad_jump = "b";
  // An unknown name makes this action fall back to its default, b, and prints one line on stderr.
  options.pad_back = "nonsense";
  // All three names are valid, but only the first two are kept.
  options.pad_attack = "a,b,x";
  options.pad_deadzone = 9000;
  ::testing::internal::CaptureStderr();
  apply_pad_bindings(options);
  EXPECT_EQ("gamepad: unknown button name 'nonsense'\n", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(pad_bindings().jump, std::vector<std::string>{"b"});
  EXPECT_EQ(pad_bindings().back, std::vector<std::string>{"b"});
  EXPECT_EQ(pad_bindings().attack, (std::vector<std::string>{"a", "b"}));
  // quick_save is not set in the options, so it returns to its default rather than keeping "a".
  EXPECT_EQ(pad_bindings().quick_save, std::vector<std::string>{"rightshoulder"});
  EXPECT_EQ(pad_bindings().deadzone, 9000);
}

TEST_F(PadBindingsTest, TheDeadZoneTakesWholeAxisUnits) {
  struct Case {
    const char* key;
    const char* value;
    bool taken;
    std::int32_t deadzone;
  } cases[] = {
      {"pad_deadzone", "12000", true, 12000}, {"pad_deadzone", "0", true, 0},
      {"pad_deadzone", "32767", true, 32767}, {"pad_deadzone", "32768", false, 8000},
      {"pad_deadzone", "-1", false, 8000},    {"pad_deadzone", "loose", false, 8000},
      {"pad_deadzone", "", false, 8000},      {"pad_jump", "12000", false, 8000},
  };
  for (const Case& c : cases) {
    // Reset for each case, so a refused value is seen to leave the default 8000 and not an earlier
    // case's value.
    pad_bindings() = PadBindings{};
    EXPECT_EQ(c.taken, apply_pad_deadzone(c.key, c.value)) << c.key << "=" << c.value;
    EXPECT_EQ(c.deadzone, pad_bindings().deadzone) << c.key << "=" << c.value;
  }
}

TEST_F(PadBindingsTest, BindingNamesAreButtonsAndTriggers) {
  // Guide is accepted in upper case, since names are read in any case.
  for (const char* name : {"a", "start", "dpup", "lefttrigger", "righttrigger", "Guide"}) {
    EXPECT_TRUE(is_pad_binding_name(name)) << name;
  }
  for (const char* name : {"leftx", "righty", "zz", ""}) EXPECT_FALSE(is_pad_binding_name(name)) << name;
  ::testing::internal::CaptureStderr();
  // An empty value returns the given defaults without a message; an unknown name returns them and
  // prints one.
  EXPECT_EQ(parse_pad_binding("", {"a"}), std::vector<std::string>{"a"});  // silently the defaults
  EXPECT_EQ(parse_pad_binding("zz", {"x"}), std::vector<std::string>{"x"});
  EXPECT_EQ("gamepad: unknown button name 'zz'\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(PadBindingsTest, CaptureTakesOnePressBeforeItsDeadline) {
  // Offers are refused until arm_pad_capture sets a deadline.
  EXPECT_FALSE(offer_pad_capture("a", 10));  // not armed
  arm_pad_capture(1000);
  EXPECT_TRUE(pad_capture_armed());
  // A press at 999, before the deadline of 1000, is taken and disarms the capture.
  EXPECT_TRUE(offer_pad_capture("rightshoulder", 999));
  EXPECT_FALSE(pad_capture_armed());
  EXPECT_FALSE(offer_pad_capture("a", 999));  // disarmed by the first press
  EXPECT_EQ(take_captured_pad_button(), "rightshoulder");
  EXPECT_EQ(take_captured_pad_button(), std::nullopt);  // taking removes it

  arm_pad_capture(1000);
  // A press at the deadline itself is late: the offer is refused and the capture disarms without a
  // name.
  EXPECT_FALSE(offer_pad_capture("a", 1000));  // the deadline has passed
  EXPECT_FALSE(pad_capture_armed());
  EXPECT_EQ(take_captured_pad_button(), std::nullopt);
}

TEST_F(PadBindingsTest, ArmingDropsAPendingName) {
  arm_pad_capture(500);
  ASSERT_TRUE(offer_pad_capture("y", 1));
  // Re-arming throws away the name taken under the first arming, so a later take sees only presses
  // from the new arming.
  arm_pad_capture(500);
  EXPECT_EQ(take_captured_pad_button(), std::nullopt);
}

}  // namespace
}  // namespace vardoke::presentation
