/*
 * Small helpers over SystemsState: a power-up's display name, clearing the score popups, copying
 * the moving points out of the state and back in, turning one tick's input into 0/1 flags, and
 * reading one pixel of the collision mask. moving_points and set_moving_points are inverses over
 * the same eight coordinates and ten popup positions.
 */
#include "systems/systems_state.h"

#include <tuple>

namespace vardoke::systems {

const char* power_up_name(int power_up) {
  static constexpr const char* kNames[kPowerUpCount] = {"SPRING", "BOMB", "TIMER", "EXTRA LIFE", "SHIELD", "AXE"};
  // Any index outside 0-5, negative included, gives "UNKNOWN" instead of reading past the table.
  if (power_up < 0 || power_up >= kPowerUpCount) return "UNKNOWN";
  return kNames[power_up];
}

void init_score_popups(SystemsState& state) {
  for (ScorePopup& popup : state.popups) popup = ScorePopup{};
  // The popup positions in prev_points are zeroed as well, so they match the freshly cleared
  // slots.
  state.prev_points.popups = {};
}

MovingPoints moving_points(const SystemsState& state) {
  MovingPoints points{state.hazard_x,  state.hazard_y,  state.projectile_x,    state.projectile_y,
                      state.carrier_x, state.carrier_y, state.carrier_float_x, state.carrier_float_y};
  for (std::size_t i = 0; i < points.popups.size(); ++i) points.popups[i] = {state.popups[i].x, state.popups[i].y};
  return points;
}

void set_moving_points(SystemsState& state, const MovingPoints& points) {
  // The two tie lists pair fields by position, so the record's float_x and float_y land in
  // carrier_float_x and carrier_float_y; both lists must keep the same order.
  std::tie(state.hazard_x, state.hazard_y, state.projectile_x, state.projectile_y, state.carrier_x, state.carrier_y,
           state.carrier_float_x, state.carrier_float_y) =
      std::tie(points.hazard_x, points.hazard_y, points.projectile_x, points.projectile_y, points.carrier_x,
               points.carrier_y, points.float_x, points.float_y);
  for (std::size_t i = 0; i < points.popups.size(); ++i) {
    state.popups[i].x = points.popups[i].first;
    state.popups[i].y = points.popups[i].second;
  }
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
  // Row y starts at byte y*40 and pixel x sits in byte x/8; e.g. (13, 2) reads byte 81 and bit
  // 7-5=2, because bit 7 is the leftmost pixel.
  const std::uint8_t byte = state.collision_mask[static_cast<std::size_t>(y * kMaskBytesPerRow + x / 8)];
  return (byte >> (7 - x % 8)) & 1;
}

}  // namespace vardoke::systems
