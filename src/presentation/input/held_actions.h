#pragma once
// What gameplay reads once a tick, in a platform level and in an arena alike: each movement held on
// the keyboard (its live bindings) or on the session's controller.
namespace vardoke::presentation {

struct PadState;

struct HeldActions {
  bool left = false;
  bool right = false;
  bool jump = false;  // the Up or the Jump keys, or the controller's jump
  bool down = false;
  bool attack = false;
};

// `pad` null: the keyboard alone.
HeldActions held_actions(const PadState* pad);

}  // namespace vardoke::presentation
