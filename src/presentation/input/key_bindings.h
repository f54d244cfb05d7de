#pragma once
// The keyboard: fourteen actions, each bound to a list of SDL key names. Gameplay asks whether an
// action's key is held; menus, blocking screens and the level hotkeys ask whether a key event belongs
// to an action. The live table takes the player's bindings; `key_is_bound` always answers from the
// built-in defaults, so menus keep their keys whatever the player rebinds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/input/binding_names.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

enum class KeyAction : std::int32_t {
  Left = 0,
  Right,
  Up,
  Down,
  Jump,
  Attack,
  Confirm,
  Back,
  Pause,
  QuickSave,
  QuickLoad,
  Cheats,
  BugReport,
  Quit,
};
inline constexpr std::size_t kKeyActionCount = 14;

struct KeyBindings {
  // Indexed by KeyAction; the three lists of one action always have the same length.
  std::vector<std::vector<std::string>> names;
  std::vector<std::vector<std::int32_t>> keycodes;
  std::vector<std::vector<std::int32_t>> scancodes;

  KeyBindings();  // every action on its defaults
};

// One settings row of a rebindable action.
struct KeyConfigRow {
  KeyAction action;
  std::string_view settings_key;
  std::string PresentationOptions::*member;
};

const std::vector<std::string>& default_key_names(KeyAction action);
const std::vector<KeyConfigRow>& key_config_rows();

// The live table (process-wide, built on first use).
KeyBindings& key_bindings();
// Replaces one action's names and resolves each to its SDL keycode and scancode. No filtering.
void set_key_binding(KeyBindings& bindings, KeyAction action, const std::vector<std::string>& names);

// The keycode of a key-down event belongs to the action's default keys.
bool key_is_bound(std::int32_t keycode, KeyAction action);
// A scancode of the action's live binding is down now.
bool key_action_held(KeyAction action);
// The scancode is one of the action's live scancodes.
bool key_scancode_bound(std::int32_t scancode, KeyAction action);

// Whether a settings value names keys the keyboard has: empty (the defaults), or every name in it.
bool binding_names_known(const std::string& value);

// Live rebinding of one settings key: empty restores the defaults; names SDL does not know are
// dropped; false (nothing changed) when none is left or the key is not one of the seven rows.
bool apply_key_binding(const std::string& settings_key, const std::string& value);
// Session start: every row from the options; a row that is refused falls back to the defaults.
void apply_key_bindings(const GameOptions& options);

}  // namespace vardoke::presentation
