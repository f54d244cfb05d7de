/*
 * Holds the keyboard's two fixed tables: the default SDL key names of every action, and the seven
 * settings rows through which the player may rebind an action.
 */
#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {

const std::vector<std::string>& default_key_names(KeyAction action) {
  // Rows follow KeyAction's order, because the lookup indexes by the enum's value. A new action
  // needs its row at the same place, or every later action reads its neighbour's keys. Jump has no
  // keys of its own. A default list may hold more than the two names a settings value allows.
  static const std::vector<std::vector<std::string>> table{
      {"Left", "A"},                             // Left
      {"Right", "D"},                            // Right
      {"Up", "W"},                               // Up
      {"Down", "S"},                             // Down
      {},                                        // Jump: jumping is Up
      {"Space", "Left Ctrl"},                    // Attack
      {"Return", "Keypad Enter", "Space"},       // Confirm
      {"Escape"},                                // Back
      {"Escape"},                                // Pause
      {"F6"},                                    // QuickSave
      {"F9"},                                    // QuickLoad
      {"F7"},                                    // Cheats
      {"F5"},                                    // BugReport
      {"F10"},                                   // Quit
  };
  return table[static_cast<std::size_t>(action)];
}

const std::vector<KeyConfigRow>& key_config_rows() {
  // Only these seven actions are read from the settings. The other seven keep their defaults
  // through apply_key_bindings.
  static const std::vector<KeyConfigRow> rows{
      {KeyAction::Left, "key_left", &PresentationOptions::key_left},
      {KeyAction::Right, "key_right", &PresentationOptions::key_right},
      {KeyAction::Up, "key_up", &PresentationOptions::key_up},
      {KeyAction::Down, "key_down", &PresentationOptions::key_down},
      {KeyAction::Attack, "key_attack", &PresentationOptions::key_attack},
      {KeyAction::Pause, "key_pause", &PresentationOptions::key_pause},
      {KeyAction::Quit, "key_quit", &PresentationOptions::key_quit},
  };
  return rows;
}

}  // namespace vardoke::presentation
