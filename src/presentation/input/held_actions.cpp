#include "presentation/input/held_actions.h"

#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_controller.h"

namespace vardoke::presentation {

HeldActions held_actions() {
  HeldActions held;
  held.left = key_action_held(KeyAction::Left) || pad_left_held();
  held.right = key_action_held(KeyAction::Right) || pad_right_held();
  held.jump = key_action_held(KeyAction::Up) || key_action_held(KeyAction::Jump) || pad_jump_held();
  held.down = key_action_held(KeyAction::Down) || pad_down_held();
  held.attack = key_action_held(KeyAction::Attack) || pad_attack_held();
  return held;
}

}  // namespace vardoke::presentation
