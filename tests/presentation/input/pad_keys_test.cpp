/*
 * Checks how a gamepad button becomes a keyboard keycode. The result depends on whether play or a
 * menu has focus, whether the modifier button is held and which buttons are bound, and 0 means the
 * button pushes no key. The second test ties Start in play to the first key of the live keyboard
 * pause binding.
 */
#include "presentation/input/pad_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {
namespace {

TEST(PadKeyForButton, ByFocusAndModifier) {
  // The default bindings make back the modifier button, as pad_bindings_test checks.
  const PadBindings defaults;
  // The d-pad gives arrow keys in every state, and back gives 0 since it is the modifier. In menus
  // a confirms, while b and start go back. In play, x, y and the shoulders push keys only with the
  // modifier held (x F5, rightshoulder F6, y F7, leftshoulder F9), and start pushes Escape only
  // without it.
  struct Case {
    const char* name;
    bool gameplay;
    bool modifier;
    std::int32_t key;
  } cases[] = {
      {"dpup", false, false, SDLK_UP},          {"dpdown", true, false, SDLK_DOWN},
      {"dpleft", true, true, SDLK_LEFT},        {"dpright", false, true, SDLK_RIGHT},
      {"back", false, false, 0},                {"back", true, true, 0},
      {"a", false, false, SDLK_RETURN},         {"b", false, false, SDLK_ESCAPE},
      {"start", false, false, SDLK_ESCAPE},     {"x", false, false, 0},
      {"rightshoulder", false, true, 0},        {"a", true, false, 0},
      {"x", true, false, 0},                    {"start", true, false, SDLK_ESCAPE},
      {"rightshoulder", true, false, 0},        {"rightshoulder", true, true, SDLK_F6},
      {"leftshoulder", true, true, SDLK_F9},    {"y", true, true, SDLK_F7},
      {"x", true, true, SDLK_F5},               {"start", true, true, 0},
      {"guide", false, false, 0},               {"lefttrigger", true, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key, pad_key_for_button(c.name, c.gameplay, defaults, c.modifier))
        << c.name << " gameplay " << c.gameplay << " modifier " << c.modifier;
  }
}

TEST(PadKeyForButton, BoundButtonsAndTheLivePauseKey) {
  PadBindings bindings;
  // Binding confirm to the right trigger makes it push Return in menus, and y, bound to pause,
  // pushes Escape there.
  bindings.confirm = {"righttrigger"};
  bindings.pause = {"y", "start"};
  EXPECT_EQ(SDLK_RETURN, pad_key_for_button("righttrigger", false, bindings, false));
  EXPECT_EQ(SDLK_ESCAPE, pad_key_for_button("y", false, bindings, false));
  // The level pauses on the keys the player bound, so play pushes the first of them.
  ASSERT_TRUE(apply_key_binding("key_pause", "P,Pause"));
  // In play, Start takes P, the first of the live pause keys.
  EXPECT_EQ(SDLK_p, pad_key_for_button("start", true, bindings, false));
  EXPECT_EQ(SDLK_ESCAPE, pad_key_for_button("start", false, bindings, false));  // menus go back on Escape
  ASSERT_TRUE(apply_key_binding("key_pause", ""));
  // Restoring the default pause binding puts Start back on Escape and leaves the process-wide
  // table on its defaults.
  EXPECT_EQ(SDLK_ESCAPE, pad_key_for_button("start", true, bindings, false));
}

}  // namespace
}  // namespace vardoke::presentation
