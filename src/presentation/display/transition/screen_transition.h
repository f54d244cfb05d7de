#pragma once
// A screen change's transition, in the three places of the frame step: leaving the old screen (the
// kind and the pictures of the old screen, taken while the level still holds it), entering the new
// one (the widescreen choice for it) and presenting (the transition played after the frame composed
// the new screen and its HUD, before the tick is presented).
#include <cstdint>
#include <optional>

#include "presentation/level/level_frame.h"
#include "presentation/level/loaded.h"
#include "presentation/level/monster_wake_preview.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/display/transition/transition_shell.h"
#include "presentation/render/transition/transition_state.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

class FramePresenter;

// Chooses the kind and captures the old screen's pictures. `canvas` is the picture the last tick showed.
void begin_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                             FramePresenter& presenter, const FrameBuffer& canvas, bool enhanced, bool no_slide);
// After the new screen became current: its margins, and whether the transition plays on wide canvases.
void enter_transition_screen(TransitionState& ts, FramePresenter& presenter);
// Plays the pending transition; `canvas` holds the new screen with its HUD. A closed window shows as
// the context's running flag cleared.
void run_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                           FramePresenter& presenter, FrameBuffer& canvas, TransitionShellCtx& ctx,
                           const BackgroundHook& hook);
// The secret-area kinds: the new screen without the player, on wide canvases when the old one was
// captured so, else on the canvas size.
void run_legacy_transition(Loaded& level, TransitionState& ts, FramePresenter& presenter, const FrameBuffer& canvas,
                           TransitionShellCtx& ctx, const BackgroundHook& hook);

// The transition side of a level view, for the runners' frame hooks.
class ScreenTransitions {
 public:
  // Before the frame step: the state the tick starts from.
  void note_origin(const systems::SystemsState& state) { origin_ = note_transition_origin(state); }
  // leave_screen: nothing for the level-3 descent, which is no transition.
  void leave(Loaded& level, const ScreenChange& change, FramePresenter& presenter, const FrameBuffer& canvas,
             bool enhanced);
  // screen_entered.
  void entered(const ScreenChange& change, FramePresenter& presenter);
  // present, after the composition and the HUD: plays a pending transition and clears it.
  void play_pending(Loaded& level, FramePresenter& presenter, FrameBuffer& canvas, const TransitionEnv& env,
                    const BackgroundHook& hook);
  void clear() { state.kind = TransitionKind::None; }
  // Before the composition: in enhanced mode, while a transition is pending, the monsters the next
  // tick wakes are drawn awake already; after presenting they are put back.
  void preview_wake(Loaded& level, bool enhanced);
  void end_wake_preview();

  const TransitionOrigin& origin() const { return origin_; }
  bool pending() const { return state.pending(); }

  TransitionState state;
  bool in_transition = false;  // while a transition plays

 private:
  TransitionOrigin origin_;
  std::optional<MonsterWakePreview> wake_;
};

}  // namespace vardoke::presentation
