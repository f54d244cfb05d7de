/*
 * Formats picker rows and checks a power-up number against the picker's row count before the
 * systems layer names it.
 */
#include "presentation/menu/cheat_picker.h"

namespace vardoke::presentation {

const char* power_up_name(std::int32_t power_up) {
  if (power_up < 0 || power_up >= kPickerRows) return "";
  return systems::power_up_name(power_up);
}

std::string CheatPicker::row_text(std::int32_t i) const {
  return std::string(i == selected ? "> " : "  ") + std::to_string(i + 1) + " " + power_up_name(i);
}

}  // namespace vardoke::presentation
