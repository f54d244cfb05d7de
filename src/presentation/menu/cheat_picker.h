#pragma once
// The power-up cheat picker of a platform level: a small list of the six power-ups, opened with the
// Cheats key when cheats are allowed. The level's event loop drives it; the level view draws it.
#include <cstdint>
#include <string>

#include "systems/systems_state.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kPickerRows = systems::kPowerUpCount;

struct CheatPicker {
  bool open = false;
  std::int32_t selected = 0;  // 0 to 5, the power-up number

  // "> " for the selected row, else two blanks; the row number from 1, a blank and the power-up's
  // name (empty outside 0 to 5).
  std::string row_text(std::int32_t i) const;
};

// "SPRING", "BOMB", "TIMER", "EXTRA LIFE", "SHIELD", "AXE"; empty outside 0 to 5.
const char* power_up_name(std::int32_t power_up);

}  // namespace vardoke::presentation
