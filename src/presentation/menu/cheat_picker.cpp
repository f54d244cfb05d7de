#include "presentation/menu/cheat_picker.h"

namespace vardoke::presentation {

const char* power_up_name(std::int32_t power_up) {
  static constexpr const char* kNames[kPickerRows] = {"SPRING", "BOMB", "TIMER", "EXTRA LIFE", "SHIELD", "AXE"};
  if (static_cast<std::uint32_t>(power_up) >= static_cast<std::uint32_t>(kPickerRows)) return "";
  return kNames[power_up];
}

std::string CheatPicker::row_text(std::int32_t i) const {
  return std::string(i == selected ? "> " : "  ") + std::to_string(i + 1) + " " + power_up_name(i);
}

}  // namespace vardoke::presentation
