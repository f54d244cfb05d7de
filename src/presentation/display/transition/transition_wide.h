#pragma once
// The widescreen side of the screen transitions: the old screen's wide canvases, the new screen's
// margins, and the players on wide canvases (the HD fade and slides, the secret slides, the panorama).
#include <cstdint>
#include <vector>

#include "presentation/level/loaded.h"
#include "presentation/display/transition/transition_shell.h"
#include "presentation/render/transition/transition_state.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

class FramePresenter;
class WidescreenPresenter;

// Kinds 1 and 2: the old screen's native wide canvas with its own margins (black without them).
void prepare_wide_from(Loaded& level, const TransitionOrigin& origin, TransitionState& ts, FramePresenter& presenter);
// Kinds 3 and 4: the old screen's native wide canvas (state as the caller set it, no player).
void capture_secret_wide(Loaded& level, TransitionState& ts, FramePresenter& presenter, const BackgroundHook& hook);
// The new screen's margins.
void enter_wide_screen(WidescreenPresenter& widescreen);

// Kinds 1 and 2 on wide canvases: the panorama slide or the HD fade and slide.
void run_wide_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                                TransitionShellCtx& ctx, const BackgroundHook& hook);
// Kinds 3 and 4 on wide canvases.
void run_wide_secret_transition(Loaded& level, TransitionState& ts, TransitionShellCtx& ctx, const BackgroundHook& hook);

// The HD players on native W x 200 canvases, upscaled at the context's scale.
void run_transition_hd(TransitionShellCtx& ctx, const std::vector<std::uint8_t>& from,
                       const std::vector<std::uint8_t>& to, TransitionKind kind, char direction);

}  // namespace vardoke::presentation
