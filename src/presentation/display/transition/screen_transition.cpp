/*
 * Runs a screen change's transition in three steps that must come in order. leave captures the old
 * screen into the transition state while the level still shows it. entered decides whether the
 * transition plays on wide canvases. play_pending runs it after the new screen and its HUD are
 * composed, then clears the kind. Slides and fades take the wide or classic path; the secret kinds
 * redraw the new screen themselves. A wake preview may draw monsters awake while a transition is
 * pending.
 */
#include "presentation/display/transition/screen_transition.h"

#include <algorithm>

#include "presentation/render/bubble_hook.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/transition/native_screen.h"
#include "presentation/display/transition/transition_classic.h"
#include "presentation/display/transition/transition_wide.h"
#include "presentation/display/widescreen/widescreen_presenter.h"

namespace vardoke::presentation {
namespace {

// Where the player stands on the secret area's floor when its picture is taken for the exit.
constexpr std::int32_t kSecretFloorY = 138;

bool wide_active(const FramePresenter& presenter) {
  return presenter.widescreen != nullptr && presenter.widescreen->active;
}

// The old screen without the player at the view's canvas size, with the HUD.
void capture_without_player(Loaded& level, FrameBuffer& from, FramePresenter& presenter, const BackgroundHook& hook) {
  // Renders through the level surface and its HD cache when there is one, else straight into the
  // buffer.
  RenderTarget target =
      presenter.surface != nullptr ? make_level_target(from, *presenter.surface, presenter.hd_cache) : make_frame_target(from);
  compose_world_frame(target, level.state, level.assets, false, hook);
  presenter.draw_hud(from);
}

void capture_from(Loaded& level, TransitionState& ts, FramePresenter& presenter, const FrameBuffer& canvas) {
  systems::SystemsState& s = level.state;
  if (ts.from.width != canvas.width || ts.from.height != canvas.height) {
    // Kept for the level's later changes; a spare buffer, cleared, spares the first one fresh memory.
    ts.from.width = canvas.width;
    ts.from.height = canvas.height;
    ts.from.rgba = take_spare_buffer(canvas.rgba.size());
    std::fill(ts.from.rgba.begin(), ts.from.rgba.end(), std::uint8_t{0});
  }
  // Slides and secret kinds redraw the world into ts.from; a fade copies the canvas as it was
  // shown.
  switch (ts.kind) {
    case TransitionKind::Slide:
      capture_without_player(level, ts.from, presenter, {});
      break;
    case TransitionKind::Fade:
      ts.from.rgba = canvas.rgba;
      break;
    case TransitionKind::SecretEntry:
      capture_without_player(level, ts.from, presenter, {});
      capture_secret_wide(level, ts, presenter, {});
      break;
    case TransitionKind::SecretExit: {
      // The landing spot is saved first. The player is then placed on the secret floor at the exit
      // x with the secret flag set, and the guard holds that override for both captures in this
      // case.
      ts.exit_x = s.secret_exit_x;
      ts.land_x = s.player_x;
      ts.land_y = s.player_y;
      ScopedStateOverride::Fields on_floor = ScopedStateOverride::read(s);
      on_floor.player_x = s.secret_exit_x;
      on_floor.player_y = kSecretFloorY;
      on_floor.secret_flag = 1;
      const ScopedStateOverride guard(s, on_floor);
      // Bubbles are drawn into the capture only once they have spawned.
      const BackgroundHook hook = level.bubbles.spawned ? make_bubble_hook(level, false) : BackgroundHook{};
      capture_without_player(level, ts.from, presenter, hook);
      capture_secret_wide(level, ts, presenter, hook);
      break;
    }
    case TransitionKind::None:
      break;
  }
}

}  // namespace

void begin_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                             FramePresenter& presenter, const FrameBuffer& canvas, bool enhanced, bool no_slide) {
  const TransitionChoice choice = choose_screen_transition(origin, level.state, enhanced, no_slide);
  ts.kind = choice.kind;
  ts.direction = choice.direction;
  ts.panorama = choice.panorama;
  // Reset so that a wide secret picture from an earlier change is never played for this one.
  ts.secret_wide_ready = false;
  // The secret areas' wide pictures are taken with the old screen's; a panorama slide that will play
  // shows its own strip, so the old screen's picture at the view's size is not made for it.
  const bool secret = ts.kind == TransitionKind::SecretEntry || ts.kind == TransitionKind::SecretExit;
  if (secret) capture_from(level, ts, presenter, canvas);
  // The wide preparation comes before the view-size capture of the other kinds; only after it is
  // it known whether a panorama strip is ready.
  prepare_wide_from(level, origin, ts, presenter);
  // A panorama with wide_ready skips the view-size capture; a panorama without it still captures.
  if (!secret && !(ts.panorama && ts.wide_ready)) capture_from(level, ts, presenter, canvas);
}

void enter_transition_screen(TransitionState& ts, FramePresenter& presenter) {
  if (presenter.widescreen == nullptr) return;
  enter_wide_screen(*presenter.widescreen);
  // use_wide is set only when the wide view is active and a transition is pending; a ready wide
  // picture or an available panorama is then enough.
  if (wide_active(presenter) && ts.pending()) ts.use_wide = ts.wide_ready || presenter.widescreen->panorama_available();
}

void run_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                           FramePresenter& presenter, FrameBuffer& canvas, TransitionShellCtx& ctx,
                           const BackgroundHook& hook) {
  const bool secret = ts.kind == TransitionKind::SecretEntry || ts.kind == TransitionKind::SecretExit;
  // The wide path plays non-secret kinds and clears the kind itself. The classic path plays
  // ts.from into the canvas that is already composed. Secret kinds take the legacy path, which
  // draws its own new picture.
  if (ts.use_wide && !secret) {
    run_wide_screen_transition(level, origin, ts, ctx, hook);
    ts.kind = TransitionKind::None;
  } else if (!secret) {
    run_transition_classic(ctx, ts.from, canvas, ts.kind, ts.direction);
  } else {
    run_legacy_transition(level, ts, presenter, canvas, ctx, hook);
  }
}

void run_legacy_transition(Loaded& level, TransitionState& ts, FramePresenter& presenter, const FrameBuffer& canvas,
                           TransitionShellCtx& ctx, const BackgroundHook& hook) {
  // Secret transitions go wide only when entered chose wide and the wide secret pictures were
  // captured.
  if (ts.use_wide && ts.secret_wide_ready) {
    run_wide_secret_transition(level, ts, ctx, hook);
    return;
  }
  // The new picture in a spare buffer, cleared as a new one would be.
  FrameBuffer to(0, 0);
  to.width = canvas.width;
  to.height = canvas.height;
  to.rgba = take_spare_buffer(canvas.rgba.size());
  std::fill(to.rgba.begin(), to.rgba.end(), std::uint8_t{0});
  // to_back is held until the transition below has played.
  const SpareBufferReturn to_back(to.rgba);
  // A target factory in the context, when given, decides how the new picture is rendered.
  RenderTarget target = ctx.make_target ? ctx.make_target(to) : make_frame_target(to);
  compose_world_frame(target, level.state, level.assets, false, hook);
  presenter.draw_hud(to);
  run_transition_classic(ctx, ts.from, to, ts.kind, ts.direction);
}

void ScreenTransitions::leave(Loaded& level, const ScreenChange& change, FramePresenter& presenter,
                              const FrameBuffer& canvas, bool enhanced) {
  // The descent clears any pending kind instead of starting one.
  if (change.descent) {
    clear();
    return;
  }
  begin_screen_transition(level, origin_, state, presenter, canvas, enhanced, change.no_slide);
}

void ScreenTransitions::entered(const ScreenChange& change, FramePresenter& presenter) {
  if (change.descent) return;
  enter_transition_screen(state, presenter);
}

void ScreenTransitions::preview_wake(Loaded& level, bool enhanced) {
  end_wake_preview();
  // Any earlier preview is undone first, so at most one is held; a new one is made only in
  // enhanced mode while a transition is pending.
  if (enhanced && pending()) wake_.emplace(level);
}

void ScreenTransitions::end_wake_preview() {
  if (!wake_) return;
  wake_->restore();
  wake_.reset();
}

void ScreenTransitions::play_pending(Loaded& level, FramePresenter& presenter, FrameBuffer& canvas,
                                     const TransitionEnv& env, const BackgroundHook& hook) {
  if (!state.pending()) return;
  // in_transition is raised only while the transition plays, and the kind is cleared afterwards,
  // so each transition plays once.
  in_transition = true;
  TransitionShellCtx ctx = make_transition_ctx(level, presenter, state, env);
  run_screen_transition(level, origin_, state, presenter, canvas, ctx, hook);
  clear();
  in_transition = false;
}

}  // namespace vardoke::presentation
