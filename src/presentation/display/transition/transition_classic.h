#pragma once
// The classic transition players: a fade and the slides on pictures of the view's canvas size
// (320x200, or 320*s x 200*s in HD without widescreen), with the player's hop out of a secret area
// drawn on top; and that hop, which the widescreen secret slide draws too.
#include <cstdint>
#include <cstdio>

#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/render_target.h"
#include "presentation/display/transition/transition_shell.h"
#include "presentation/render/transition/transition_state.h"

namespace vardoke::presentation {

// The player of the secret-area exit: he comes down at exit_x while the screens slide, then hops to
// his landing point.
struct PlayerPath {
  std::int32_t slide_frames = 30;
  std::int32_t hop_frames = 0;  // 0: no player is drawn
  std::int32_t exit_x = 0, land_x = 0, land_y = 0;
  bool flip = false;
};
PlayerPath make_player_path(const TransitionShellCtx& ctx, TransitionKind kind);

// Frames of a slide (n) and of its sliding part (L) for a kind.
struct SlideLength {
  std::int32_t frames = 12;
  std::int32_t length = 12;
};
SlideLength classic_slide_length(TransitionKind kind, bool smooth);

// Draws the player of frame `frame` at progress t; with a log, its transition line first.
void draw_transition_player(const PlayerPath& path, RenderTarget& target, const Loaded& level, double t,
                            std::int32_t frame, std::FILE* log);

void run_transition_classic(TransitionShellCtx& ctx, const FrameBuffer& from, const FrameBuffer& to,
                            TransitionKind kind, char direction);

}  // namespace vardoke::presentation
