/*
 * Keeps the named pad layouts and the pad settings keys in static tables and looks them up by
 * linear scan with exact, case-sensitive comparison.
 */
#include "options/button_layouts.h"

namespace vardoke::options {
namespace {

constexpr ButtonLayoutRow kLayouts[] = {
    {"xbox", "a", "x", "a", "b", "start"},
    {"nintendo", "b", "a", "b", "a", "start"},
};

// Each key holds a pointer to a ButtonLayout member, so a caller can read or write that one field
// of any layout through the key.
const PadKeyRow kPadKeys[] = {
    {"pad_jump", &ButtonLayout::jump},       {"pad_attack", &ButtonLayout::attack},
    {"pad_confirm", &ButtonLayout::confirm}, {"pad_back", &ButtonLayout::back},
    {"pad_pause", &ButtonLayout::pause},
};

}  // namespace

std::span<const ButtonLayoutRow> button_layout_table() { return kLayouts; }
std::span<const PadKeyRow> pad_key_rows() { return kPadKeys; }

std::optional<PadKeyRow> find_pad_key(const std::string& key) {
  for (const auto& row : kPadKeys) {
    if (key == row.key) return row;
  }
  return std::nullopt;
}

std::optional<std::string> default_button_layout(const std::string& device_class) {
  // Any class with this prefix matches, "handheld-x" included; an empty class does not.
  if (device_class.starts_with("handheld")) return "nintendo";
  return std::nullopt;
}

std::optional<ButtonLayoutRow> find_button_layout(const std::string& name) {
  for (const auto& row : kLayouts) {
    if (name == row.name) return row;
  }
  return std::nullopt;
}

std::string button_layout_name(const ButtonLayout& layout) {
  for (const auto& row : kLayouts) {
    // The row is widened to a full ButtonLayout so that all five names take part; xbox with only
    // pause changed gives "custom".
    if (ButtonLayout(row) == layout) return row.name;
  }
  return "custom";
}

}  // namespace vardoke::options
