/*
 * Merges the keyboard's live bindings and the controller into one set of held movements. Each flag
 * is set when any of its sources reports it, and a null pad is read as a default-constructed
 * PadState.
 */
#include "presentation/input/held_actions.h"

#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_controller.h"

namespace vardoke::presentation {

HeldActions held_actions(const PadState* pad) {
  const PadState none;
  const PadState& controller = pad != nullptr ? *pad : none;
  HeldActions held;
  held.left = key_action_held(KeyAction::Left) || pad_left_held(controller);
  held.right = key_action_held(KeyAction::Right) || pad_right_held(controller);
  held.jump = key_action_held(KeyAction::Up) || key_action_held(KeyAction::Jump) || pad_jump_held(controller);
  held.down = key_action_held(KeyAction::Down) || pad_down_held(controller);
  held.attack = key_action_held(KeyAction::Attack) || pad_attack_held(controller);
  return held;
}

}  // namespace vardoke::presentation
