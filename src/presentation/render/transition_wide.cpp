#include "presentation/render/transition_wide.h"

#include "presentation/render/frame_presenter.h"
#include "presentation/render/widescreen_presenter.h"

namespace vardoke::presentation {

// Until the widescreen presenter composes margins, no old screen has a wide canvas: every transition
// takes the classic players, the 320-wide picture centred.
void prepare_wide_from(Loaded&, const TransitionOrigin&, TransitionState& ts, FramePresenter&) {
  ts.use_wide = false;
  ts.wide_from.clear();
  ts.wide_ready = false;
}

void capture_secret_wide(Loaded&, TransitionState&, FramePresenter&, const BackgroundHook&) {}

void enter_wide_screen(WidescreenPresenter& widescreen) { widescreen.rebuild_margins(); }

void run_wide_screen_transition(Loaded&, const TransitionOrigin&, TransitionState&, TransitionShellCtx&,
                                const BackgroundHook&) {}

void run_wide_secret_transition(Loaded&, TransitionState&, TransitionShellCtx&, const BackgroundHook&) {}

void run_transition_hd(TransitionShellCtx&, const std::vector<std::uint8_t>&, const std::vector<std::uint8_t>&,
                       TransitionKind, char) {}

}  // namespace vardoke::presentation
