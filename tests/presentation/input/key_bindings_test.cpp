/*
 * Checks the keyboard binding table: its defaults, how comma-separated key names are split and
 * joined, live rebinding by option name, and the fallback when a session starts. The live table is
 * process-wide, so each fixture test changes it through apply_key_binding or apply_key_bindings
 * and is reset to the defaults afterwards. The tests compare key_is_bound, which answers by
 * keycode, with key_scancode_bound and the table's scancodes, which follow the live rebinding.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {
namespace {

// The live table is process-wide: every test leaves it on the defaults.
class KeyBindingsTest : public ::testing::Test {
 protected:
  // Applying a default GameOptions puts every action back on its default keys, so no test sees
  // another test's rebinding.
  void TearDown() override { apply_key_bindings(GameOptions{}); }
};

TEST_F(KeyBindingsTest, DefaultsResolveToKeycodesAndScancodes) {
  const KeyBindings table;
  // Each per-action list in the table is indexed by the action's enum value.
  const auto attack = static_cast<std::size_t>(KeyAction::Attack);
  EXPECT_EQ((std::vector<std::string>{"Space", "Left Ctrl"}), table.names[attack]);
  EXPECT_EQ((std::vector<std::int32_t>{SDLK_SPACE, SDLK_LCTRL}), table.keycodes[attack]);
  EXPECT_EQ((std::vector<std::int32_t>{SDL_SCANCODE_SPACE, SDL_SCANCODE_LCTRL}), table.scancodes[attack]);
  EXPECT_TRUE(table.names[static_cast<std::size_t>(KeyAction::Jump)].empty());
  EXPECT_TRUE(key_is_bound(SDLK_KP_ENTER, KeyAction::Confirm));
  EXPECT_TRUE(key_is_bound(SDLK_ESCAPE, KeyAction::Back));
  EXPECT_TRUE(key_is_bound(SDLK_ESCAPE, KeyAction::Pause));
  EXPECT_TRUE(key_is_bound(SDLK_F7, KeyAction::Cheats));
  EXPECT_FALSE(key_is_bound(SDLK_F7, KeyAction::Quit));
  EXPECT_FALSE(key_action_held(KeyAction::Jump));
}

TEST(SplitBindingNames, TrimsDropsAndKeepsTwo) {
  struct Row { std::string value; std::vector<std::string> names; };
  // Each row gives a raw option value and the names it should yield. Spaces around each name are
  // trimmed, empty entries are dropped and only the first two names are kept, so a third name such
  // as Right Ctrl is lost.
  const Row rows[] = {
      {"Space , Left Ctrl , Right Ctrl", {"Space", "Left Ctrl"}},
      {"P,Pause", {"P", "Pause"}},
      {" , ,J", {"J"}},
      {"", {}},
      {"A,", {"A"}},
  };
  for (const Row& row : rows) EXPECT_EQ(row.names, split_binding_names(row.value)) << row.value;
  EXPECT_EQ("P,Pause", join_binding_names({"P", "Pause"}));
  EXPECT_TRUE(list_contains({"a", "b"}, "b"));
  // The lookup is case-sensitive: "B" does not match "b".
  EXPECT_FALSE(list_contains({"a", "b"}, "B"));
}

TEST_F(KeyBindingsTest, RebindingChangesTheLiveTableOnly) {
  ASSERT_TRUE(apply_key_binding("key_left", "J"));
  EXPECT_EQ((std::vector<std::int32_t>{SDL_SCANCODE_J}), key_bindings().scancodes[static_cast<std::size_t>(KeyAction::Left)]);
  // Rebinding changes the scancode list only; the keycode check still sees the arrow key the menus
  // use.
  EXPECT_TRUE(key_is_bound(SDLK_LEFT, KeyAction::Left));  // the menus keep their keys
  ASSERT_TRUE(apply_key_binding("key_pause", "P,Pause"));
  EXPECT_TRUE(key_scancode_bound(SDL_SCANCODE_PAUSE, KeyAction::Pause));
  // After the rebind, Escape no longer pauses play but still goes back in menus.
  EXPECT_FALSE(key_scancode_bound(SDL_SCANCODE_ESCAPE, KeyAction::Pause));
  EXPECT_TRUE(key_is_bound(SDLK_ESCAPE, KeyAction::Back));
}

TEST_F(KeyBindingsTest, UnknownNamesAndOtherKeys) {
  const auto up = static_cast<std::size_t>(KeyAction::Up);
  ASSERT_TRUE(apply_key_binding("key_up", "K"));
  // Live: a value SDL does not know keeps what was bound.
  EXPECT_FALSE(apply_key_binding("key_up", "NoSuchKey"));
  EXPECT_EQ((std::vector<std::string>{"K"}), key_bindings().names[up]);
  // An empty value is accepted and restores the action's default names, Up and W.
  EXPECT_TRUE(apply_key_binding("key_up", ""));
  EXPECT_EQ((std::vector<std::string>{"Up", "W"}), key_bindings().names[up]);
  EXPECT_FALSE(apply_key_binding("key_jump", "K"));
  EXPECT_FALSE(apply_key_binding("key_back", "K"));
  // Session start: the same value falls back to the defaults.
  ASSERT_TRUE(apply_key_binding("key_up", "K"));
  GameOptions options;
  options.key_up = "NoSuchKey";
  options.key_attack = "Space , Left Ctrl , Right Ctrl";
  // At session start an unknown name puts the action back on its defaults instead of keeping K,
  // and the three-name attack value is cut to its first two names.
  apply_key_bindings(options);
  EXPECT_EQ((std::vector<std::string>{"Up", "W"}), key_bindings().names[up]);
  EXPECT_EQ((std::vector<std::string>{"Space", "Left Ctrl"}), key_bindings().names[static_cast<std::size_t>(KeyAction::Attack)]);
}

}  // namespace
}  // namespace vardoke::presentation
