/*
 * Holds the two named button layouts and a five-row table that ties each pad settings key to a
 * ButtonLayout field and a PresentationOptions field through pointers to members, so copying and
 * writing walk the same rows. apply_layout_rows chains default_button_layout and
 * find_button_layout to write a handheld's layout into a settings map.
 */
#include "app/button_layouts.h"

namespace vardoke::app {
namespace {

using Opts = presentation::PresentationOptions;

constexpr ButtonLayoutRow kLayouts[] = {
    {"xbox", "a", "x", "a", "b", "start"},
    {"nintendo", "b", "a", "b", "a", "start"},
};

const PadKeyRow kPadKeys[] = {
    {"pad_jump", &ButtonLayout::jump, &Opts::pad_jump},
    {"pad_attack", &ButtonLayout::attack, &Opts::pad_attack},
    {"pad_confirm", &ButtonLayout::confirm, &Opts::pad_confirm},
    {"pad_back", &ButtonLayout::back, &Opts::pad_back},
    {"pad_pause", &ButtonLayout::pause, &Opts::pad_pause},
};

}  // namespace

std::span<const ButtonLayoutRow> button_layout_table() { return kLayouts; }
std::span<const PadKeyRow> pad_key_rows() { return kPadKeys; }

std::optional<std::string> default_button_layout(const std::string& device_class) {
  if (device_class.starts_with("handheld")) return "nintendo";
  return std::nullopt;
}

std::optional<ButtonLayoutRow> find_button_layout(const std::string& name) {
  for (const auto& row : kLayouts) {
    if (name == row.name) return row;
  }
  return std::nullopt;
}

ButtonLayout button_layout_of(const presentation::PresentationOptions& options) {
  ButtonLayout layout;
  // Copies each of the five option strings into the matching layout field, one row of kPadKeys at
  // a time.
  for (const auto& row : kPadKeys) layout.*row.layout = options.*row.option;
  return layout;
}

void apply_layout_rows(SettingsMap& map, const std::string& device_class) {
  const auto name = default_button_layout(device_class);
  if (!name) return;
  const auto row = find_button_layout(*name);
  if (!row) return;
  const ButtonLayout layout(*row);
  // For a device class beginning with "handheld" this writes pad_jump=b, pad_attack=a,
  // pad_confirm=b, pad_back=a and pad_pause=start, replacing any values already in the map.
  for (const auto& key : kPadKeys) map.insert_or_assign(key.key, layout.*key.layout);
}

}  // namespace vardoke::app
