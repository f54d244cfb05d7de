#include "systems/systems_state.h"

namespace vardoke::systems {

const char* power_up_name(int power_up) {
  static constexpr const char* kNames[kPowerUpCount] = {"SPRING", "BOMB", "TIMER", "EXTRA LIFE", "SHIELD", "AXE"};
  if (power_up < 0 || power_up >= kPowerUpCount) return "UNKNOWN";
  return kNames[power_up];
}

void init_score_popups(SystemsState& state) {
  for (ScorePopup& popup : state.popups) popup = ScorePopup{};
}

void apply_tick_input(SystemsState& state, const TickInput& input) {
  state.input_left = input.left ? 1 : 0;
  state.input_right = input.right ? 1 : 0;
  state.input_up = (input.up || input.jump) ? 1 : 0;
  state.input_down = input.down ? 1 : 0;
  state.input_attack = input.attack ? 1 : 0;
}

bool mask_solid(const SystemsState& state, int x, int y) {
  if (x < 0 || x >= 320 || y < 0 || y >= kMaskRows) return false;
  const std::uint8_t byte = state.collision_mask[static_cast<std::size_t>(y * kMaskBytesPerRow + x / 8)];
  return (byte >> (7 - x % 8)) & 1;
}

}  // namespace vardoke::systems
