/*
 * Checks the names and labels of gamepad buttons: the twelve names listed in menu order, the label
 * each takes in the Xbox, Nintendo and PlayStation families, the family chosen for an SDL
 * controller type, and detection when no controller is open. Labels differ between families only
 * for the four face buttons, and a name with no label comes back unchanged.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/input/pad_names.h"
#include "presentation/input/pad_state.h"

namespace vardoke::presentation {
namespace {

TEST(PadButtonNames, TwelveInMenuOrder) {
  // The list holds neither the d-pad directions nor the guide button.
  const std::vector<std::string> expected = {"a",    "b",     "x",         "y",         "leftshoulder", "rightshoulder",
                                             "lefttrigger", "righttrigger", "back", "start", "leftstick", "rightstick"};
  EXPECT_EQ(expected, pad_button_names());
}

TEST(PadGlyphLabel, EveryButtonInEveryFamily) {
  struct Row { const char* name; const char* xbox; const char* nintendo; const char* playstation; };
  // Nintendo labels swap the letters, so a reads B and x reads Y, while the position word such as
  // bottom or left stays the same.
  const Row rows[] = {
      {"a", "A - bottom", "B - bottom", "Cross"},
      {"b", "B - right", "A - right", "Circle"},
      {"x", "X - left", "Y - left", "Square"},
      {"y", "Y - top", "X - top", "Triangle"},
      {"leftshoulder", "L1", "L1", "L1"},
      {"rightshoulder", "R1", "R1", "R1"},
      {"lefttrigger", "L2", "L2", "L2"},
      {"righttrigger", "R2", "R2", "R2"},
      {"back", "Select", "Select", "Select"},
      {"start", "Start", "Start", "Start"},
      {"leftstick", "L3", "L3", "L3"},
      {"rightstick", "R3", "R3", "R3"},
      {"dpup", "dpup", "dpup", "dpup"},
      {"A", "A", "A", "A"},  // names are SDL's, lower case: "A" is no button
      {"", "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.xbox, pad_glyph_label(r.name, kPadGlyphXbox)) << r.name;
    EXPECT_EQ(r.nintendo, pad_glyph_label(r.name, kPadGlyphNintendo)) << r.name;
    EXPECT_EQ(r.playstation, pad_glyph_label(r.name, kPadGlyphPlayStation)) << r.name;
  }
  // A family value outside the three known ones, above or below them, reads as Xbox.
  EXPECT_EQ("A - bottom", pad_glyph_label("a", 7));  // an unknown family reads as Xbox
  EXPECT_EQ("A - bottom", pad_glyph_label("a", -1));
}

TEST(PadGlyphFamily, ControllerTypes) {
  struct Row { SDL_GameControllerType type; std::optional<int> family; };
  const Row rows[] = {
      {SDL_CONTROLLER_TYPE_XBOX360, kPadGlyphXbox},
      {SDL_CONTROLLER_TYPE_XBOXONE, kPadGlyphXbox},
      {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, kPadGlyphNintendo},
      {SDL_CONTROLLER_TYPE_PS3, kPadGlyphPlayStation},
      {SDL_CONTROLLER_TYPE_PS4, kPadGlyphPlayStation},
      {SDL_CONTROLLER_TYPE_PS5, kPadGlyphPlayStation},
      {SDL_CONTROLLER_TYPE_UNKNOWN, std::nullopt},
      {SDL_CONTROLLER_TYPE_VIRTUAL, std::nullopt},
  };
  // Types that map to no family give an empty optional.
  for (const Row& r : rows) EXPECT_EQ(r.family, pad_glyph_family_for_type(static_cast<int>(r.type))) << r.type;
}

TEST(DetectPadGlyphFamily, NoneWithoutAController) {
  const PadState pad;
  EXPECT_EQ(std::nullopt, detect_pad_glyph_family(nullptr));  // no controller state at all
  EXPECT_EQ(std::nullopt, detect_pad_glyph_family(&pad));     // the controller subsystem is not even running
  // The variable is set before SDL_InitSubSystem below, so that start of the subsystem sees it.
  ASSERT_EQ(0, SDL_setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1));
  // Where the subsystem cannot start, the last check is skipped rather than failed.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    EXPECT_EQ(std::nullopt, detect_pad_glyph_family(&pad));  // running, but nothing opened
    // Shut down again so the subsystem is not left running for later tests.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

}  // namespace
}  // namespace vardoke::presentation
