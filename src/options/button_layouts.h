#pragma once
// Named gamepad layouts (SDL game-controller button names), the settings keys of the five pad
// bindings, and the rule that gives handhelds the "nintendo" layout.
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace vardoke::options {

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
  ButtonLayout(std::string j, std::string a, std::string c, std::string b, std::string p)
      : jump(std::move(j)), attack(std::move(a)), confirm(std::move(c)), back(std::move(b)), pause(std::move(p)) {}
  bool operator==(const ButtonLayout&) const = default;
};

// Ties a pad settings key to its layout field.
struct PadKeyRow {
  const char* key;
  std::string ButtonLayout::*layout;
};

// "xbox" and "nintendo", in that order.
std::span<const ButtonLayoutRow> button_layout_table();
// pad_jump, pad_attack, pad_confirm, pad_back, pad_pause: the layout's field order.
std::span<const PadKeyRow> pad_key_rows();
// The row of a pad settings key; none for any other key.
std::optional<PadKeyRow> find_pad_key(const std::string& key);

// "nintendo" when the device class begins with "handheld", else none.
std::optional<std::string> default_button_layout(const std::string& device_class);
std::optional<ButtonLayoutRow> find_button_layout(const std::string& name);
// The first table row whose five names equal the layout's exactly, else "custom".
std::string button_layout_name(const ButtonLayout& layout);

}  // namespace vardoke::options
