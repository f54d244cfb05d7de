#pragma once
// Named gamepad layouts (SDL game-controller button names) and the rule that gives handhelds the
// "nintendo" layout.
#include <optional>
#include <span>
#include <string>

#include "app/settings_file.h"
#include "presentation/play/game_options.h"

namespace vardoke::app {

struct ButtonLayoutRow {
  const char* name;
  const char* jump;
  const char* attack;
  const char* confirm;
  const char* back;
  const char* pause;
};

struct ButtonLayout {
  std::string jump, attack, confirm, back, pause;

  ButtonLayout() = default;
  explicit ButtonLayout(const ButtonLayoutRow& row)
      : jump(row.jump), attack(row.attack), confirm(row.confirm), back(row.back), pause(row.pause) {}
  bool operator==(const ButtonLayout&) const = default;
};

// Ties a settings key to a layout field and an options field.
struct PadKeyRow {
  const char* key;
  std::string ButtonLayout::*layout;
  std::string presentation::PresentationOptions::*option;
};

// "xbox" and "nintendo", in that order.
std::span<const ButtonLayoutRow> button_layout_table();
// pad_jump, pad_attack, pad_confirm, pad_back, pad_pause.
std::span<const PadKeyRow> pad_key_rows();

// "nintendo" when the device class begins with "handheld", else none.
std::optional<std::string> default_button_layout(const std::string& device_class);
std::optional<ButtonLayoutRow> find_button_layout(const std::string& name);
ButtonLayout button_layout_of(const presentation::PresentationOptions& options);
// Writes the five pad keys of the device's default layout into the map (nothing for a desktop).
void apply_layout_rows(SettingsMap& map, const std::string& device_class);

}  // namespace vardoke::app
