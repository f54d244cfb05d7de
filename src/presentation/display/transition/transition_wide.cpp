/*
 * Plays screen transitions on widescreen canvases. prepare_wide_from and capture_secret_wide
 * compose the old screen's wide canvas into the TransitionState before the level moves on.
 * run_wide_screen_transition and run_wide_secret_transition then compose the new canvas and pass
 * both to run_transition_hd, or to the panorama player. run_transition_hd upscales both pictures
 * into spare-shelf buffers and either fades between them through run_fade_loop or slides them with
 * shifted blits, drawing the player on top. In paced smooth runs the upscaling is spread over
 * frames, and the panorama warm job is advanced on each frame.
 */
#include "presentation/display/transition/transition_wide.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "enhance/progressive_upscale.h"
#include "enhance/upscale.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/transition/fade_rgba.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/render/transition/native_screen.h"
#include "presentation/render/widescreen/panorama_warm.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/transition/transition_classic.h"
#include "presentation/display/transition/transition_frames.h"
#include "presentation/display/transition/transition_panorama.h"
#include "presentation/display/widescreen/widescreen_presenter.h"

namespace vardoke::presentation {
namespace {

// The new picture is upscaled by 60 % of the fade's first half, at least this many columns a step.
constexpr double kUpscaleShare = kTransitionUpscaleShare;
// Keeps advance_target from issuing many tiny upscale calls; a step runs only when it adds at
// least this many columns or finishes the picture.
constexpr std::int32_t kMinUpscaleStep = 48;
// Columns of a picture one frame upscales while the picture on screen is shown again.
constexpr std::int32_t kHoldColumnsPerFrame = 96;

// Without a widescreen presenter there is no warm job to advance.
void advance_panorama_warm(TransitionShellCtx& ctx, double t) {
  if (ctx.widescreen != nullptr) advance_warm_with_transition(ctx.widescreen->warm_job, t);
}

// A picture of the transition in HD (the old one, and the new one a slide shows from its first
// frame). A paced run makes it a share per frame while the picture on screen is presented again, so
// that no frame waits for all of it; other runs make it at once.
void upscale_held(TransitionShellCtx& ctx, WidescreenPresenter& ws, const std::vector<std::uint8_t>& from,
                  std::int32_t w, std::vector<std::uint8_t>& from_hd) {
  // Runs that are not smooth, or are unthrottled, upscale the whole picture in one call.
  if (!ctx.smooth || ctx.unthrottled) {
    enhance::upscale_rgba_into(from, w, kNativeHeight, ctx.scale, *ctx.hd_profile, from_hd);
    return;
  }
  // from_hd's buffer is moved in as the upscaler's output storage and moved back out after the
  // loop.
  enhance::ProgressiveUpscale upscale(&from, w, kNativeHeight, ctx.scale, *ctx.hd_profile, std::move(from_hd));
  bool open = true;
  for (std::int32_t done = 0; done < w;) {
    // For example, w 480 runs columns 0-96, 96-192, 192-288, 288-384 and 384-480, presenting again
    // after each of the first four. Once the window has closed, the next step takes all remaining
    // columns.
    const std::int32_t next = open ? std::min(w, done + kHoldColumnsPerFrame) : w;
    upscale.upscale_columns(done, next);
    done = next;
    if (done == w) break;
    ws.present_again();
    // A closed window ends the transition at its first frame; the picture is finished for it.
    open = ctx.pace_frame(slide_frame_ms(ctx));
  }
  from_hd = std::move(upscale.output);
}

// Only slides and fades get a wide old picture of their own; the secret kinds use the one
// capture_secret_wide made.
bool wide_kind(TransitionKind kind) { return kind == TransitionKind::Slide || kind == TransitionKind::Fade; }

// The HD players' upscale work between frames: the new picture (fades) and the new screen's panorama.
class HdWork {
 public:
  // Without an HD profile no upscaler is made, to_hd is never touched, and both advance methods
  // only warm the panorama. The upscaler's output comes from the spare shelf, sized like to_hd.
  HdWork(TransitionShellCtx& ctx, const std::vector<std::uint8_t>& to, std::int32_t width, std::vector<std::uint8_t>& to_hd)
      : ctx_(ctx), to_hd_(to_hd), width_(width) {
    if (ctx.hd_profile != nullptr) {
      upscale_ = std::make_unique<enhance::ProgressiveUpscale>(&to, width, kNativeHeight, ctx.scale, *ctx.hd_profile,
                                                               take_spare_buffer(to_hd.size()));
    }
  }
  ~HdWork() {
    // After the swap in take_when_complete, this output is to_hd's former buffer, so that buffer
    // goes back to the shelf.
    if (upscale_ != nullptr) give_spare_buffer(upscale_->output);
  }
  HdWork(const HdWork&) = delete;
  HdWork& operator=(const HdWork&) = delete;

  // The fade's first half: the new picture a little further, then the panorama.
  void advance(double d) {
    if (upscale_ != nullptr && !ready_) {
      // Dividing by the share makes the picture complete when d reaches the share, before the
      // half; any d of 1 or more finishes it.
      upscale_->advance(d >= 1.0 ? 1.0 : d / kUpscaleShare);
      take_when_complete();
    }
    advance_panorama_warm(ctx_, d);
  }
  // Columns of the new picture up to t's share (t >= 1 finishes it), then the panorama.
  void advance_target(double t) {
    if (t > 0 && upscale_ != nullptr && !ready_) {
      const double fraction = t >= 1.0 ? 1.0 : t / kUpscaleShare;
      // For example, fraction 0.25 of width 480 gives target 120; if done_ is 100, then 120 < 148
      // and the step is skipped until the target grows or reaches the full width.
      const auto target = std::min(static_cast<std::int32_t>(fraction * width_), width_);
      if (target == width_ || target >= done_ + kMinUpscaleStep) {
        upscale_->upscale_columns(0, target);
        done_ = target;
      }
      take_when_complete();
    }
    advance_panorama_warm(ctx_, t);
  }

 private:
  void take_when_complete() {
    // Returns at the first unfinished column, so the swap happens once, when every column is done;
    // ready_ then stops all further upscale work.
    for (std::int32_t c = 0; c < width_; ++c) {
      if (!upscale_->column_done(c)) return;
    }
    // The buffer to_hd held goes back to the shelf with the upscaler.
    to_hd_.swap(upscale_->output);
    ready_ = true;
  }

  TransitionShellCtx& ctx_;
  std::vector<std::uint8_t>& to_hd_;
  std::int32_t width_;
  std::unique_ptr<enhance::ProgressiveUpscale> upscale_;
  std::int32_t done_ = 0;
  bool ready_ = false;
};

}  // namespace

void prepare_wide_from(Loaded& level, const TransitionOrigin& origin, TransitionState& ts, FramePresenter& presenter) {
  // Resets the state first, so an inactive or absent widescreen leaves no stale wide picture
  // behind.
  ts.use_wide = false;
  ts.wide_from.clear();
  ts.wide_ready = false;
  WidescreenPresenter* ws = presenter.widescreen;
  if (ws == nullptr || !ws->active) return;
  if (!wide_kind(ts.kind)) {
    // Secret kinds take their readiness from capture_secret_wide.
    ts.wide_ready = ts.secret_wide_ready;
    return;
  }
  systems::SystemsState& s = level.state;
  // Leaving a cave or a secret screen, or having no panorama, gives a canvas composed through
  // compose_wide_or_black with ready false.
  ts.wide_ready = !origin.was_cave && !origin.was_secret && ws->panorama_available();
  // A panorama transition needs no composed old canvas, only wide_ready.
  if (ts.panorama) return;
  FrameBuffer native;
  if (ts.kind == TransitionKind::Fade) {
    // The fade's wide picture shows the player where he was.
    const ScopedStateOverride::Fields before{origin.x,           origin.y,
                                             origin.screen,      origin.was_cave ? 1 : 0,
                                             origin.was_cave ? origin.cave_index : -1,
                                             origin.was_secret ? 1 : 0,
                                             origin.player_sprite, origin.sprite_dx,
                                             origin.sprite_dy,   origin.facing_left,
                                             origin.club_flag,   origin.player_pose_frames};
    // The guard puts the state back at the end of the block, so the render shows the origin
    // position while the level keeps its new state.
    const ScopedStateOverride guard(s, before);
    native = render_native_screen(level, {}, true);
  } else {
    native = render_native_screen(level, {}, false);
  }
  if (ts.wide_ready && ts.kind == TransitionKind::Fade) {
    // Only the screen number is changed to the origin's for composing the margins; the guard
    // restores it afterwards.
    ScopedStateOverride::Fields old_screen = ScopedStateOverride::read(s);
    old_screen.screen = origin.screen;
    const ScopedStateOverride guard(s, old_screen);
    ws->compose_wide_frame(native, ts.wide_from);
  } else {
    ws->compose_wide_or_black(native, ts.wide_ready, ts.wide_from);
  }
}

void capture_secret_wide(Loaded& level, TransitionState& ts, FramePresenter& presenter, const BackgroundHook& hook) {
  WidescreenPresenter* ws = presenter.widescreen;
  if (ws == nullptr || !ws->active) return;
  ws->compose_plain_wide(render_native_screen(level, hook, false), ts.secret_wide_from);
  // prepare_wide_from copies this flag into wide_ready for the secret kinds.
  ts.secret_wide_ready = true;
}

void enter_wide_screen(WidescreenPresenter& widescreen) { widescreen.rebuild_margins(); }

void run_wide_screen_transition(Loaded& level, const TransitionOrigin& origin, TransitionState& ts,
                                TransitionShellCtx& ctx, const BackgroundHook& hook) {
  // Callers must give a context with a widescreen presenter, because it is dereferenced without a
  // check.
  WidescreenPresenter& ws = *ctx.widescreen;
  const systems::SystemsState& s = level.state;
  const bool panorama_ok = ws.panorama_available();
  const FrameBuffer to_native = render_native_screen(level, hook, true);
  if (render_switches.ws_debug) {
    std::fprintf(stderr, "[WS-TRANS] kind=%d dir=%c %d->%d cave=%d secret=%d => %s\n", static_cast<int>(ts.kind),
                 ts.direction, origin.screen, s.screen, s.cave_flag, s.secret_flag, ts.panorama ? "panorama" : "legacy");
  }
  if (ts.panorama) {
    run_panorama_transition(ctx, origin.screen, s.screen, to_native);
    return;
  }
  std::vector<std::uint8_t> to;
  if (panorama_ok) {
    ws.compose_wide_frame(to_native, to);
  } else {
    // Matches prepare_wide_from's handling when no panorama is available.
    ws.compose_wide_or_black(to_native, false, to);
  }
  run_transition_hd(ctx, ts.wide_from, to, ts.kind, ts.direction);
}

void run_wide_secret_transition(Loaded& level, TransitionState& ts, TransitionShellCtx& ctx, const BackgroundHook& hook) {
  std::vector<std::uint8_t> to;
  ctx.widescreen->compose_plain_wide(render_native_screen(level, hook, false), to);
  run_transition_hd(ctx, ts.secret_wide_from, to, ts.kind, ts.direction);
}

void run_transition_hd(TransitionShellCtx& ctx, const std::vector<std::uint8_t>& from,
                       const std::vector<std::uint8_t>& to, TransitionKind kind, char direction) {
  // Nothing is shown when there is no widescreen presenter, no HD profile, or canvases that are
  // not w x native height RGBA of equal size.
  if (ctx.widescreen == nullptr || ctx.hd_profile == nullptr) return;
  WidescreenPresenter& ws = *ctx.widescreen;
  const std::int32_t w = ws.canvas_width;
  // A scale below 1 is treated as 1. For example, w 400 and s 2 give 400*2*200*2*4 = 1,280,000
  // bytes per HD canvas.
  const std::int32_t s = std::max(ctx.scale, 1);
  const std::size_t bytes = static_cast<std::size_t>(w) * s * kNativeHeight * s * 4u;
  if (from.size() != static_cast<std::size_t>(w) * kNativeHeight * 4u || to.size() != from.size()) return;
  // The canvases come from the spare shelf and go back to it; none is shown before it is written.
  std::vector<std::uint8_t> out = take_spare_buffer(bytes);
  // Each guard returns its buffer on every exit, the fade's early return included.
  const SpareBufferReturn out_back(out);
  std::vector<std::uint8_t> to_hd = take_spare_buffer(bytes);
  const SpareBufferReturn to_back(to_hd);
  std::vector<std::uint8_t> from_hd = take_spare_buffer(bytes);
  const SpareBufferReturn from_back(from_hd);
  // The old picture is finished before any frame is shown. A fade builds the new picture
  // progressively in HdWork, while a slide upscales it in full at 410, because it is visible from
  // the first frame.
  upscale_held(ctx, ws, from, w, from_hd);
  ws.start_panorama_warm();
  const auto k = static_cast<std::int32_t>(kind);
  if (kind == TransitionKind::Fade) {
    HdWork work(ctx, to, w, to_hd);
    FadeSteps steps;
    steps.before_out = [&](double d) { work.advance(d); };
    // The new picture is forced complete at the half, before the second half shows to_hd.
    steps.at_half = [&] { work.advance_target(1.0); };
    steps.show = [&](bool fading_out, double t) {
      fade_rgba(out, fading_out ? from_hd : to_hd, t);
      present_wide_transition_frame(ctx, k, out, w);
    };
    run_fade_loop(ctx, steps);
    return;
  }
  upscale_held(ctx, ws, to, w, to_hd);
  const bool secret = kind == TransitionKind::SecretEntry || kind == TransitionKind::SecretExit;
  const SlideLength slide = secret ? classic_slide_length(kind, ctx.smooth)
                                   : SlideLength{slide_frame_count(ctx.smooth), 0};
  const PlayerPath path = make_player_path(ctx, kind);
  const std::uint32_t ms = slide_frame_ms(ctx);
  const std::int32_t ow = w * s;
  const std::int32_t oh = kNativeHeight * s;
  run_frame_loop(ctx, slide.frames, ms, [&](const LoopStep& step) {
    // The warm job is advanced from the second step on.
    if (step.i > 1) advance_panorama_warm(ctx, step.v);
    std::int32_t fx = 0, fy = 0, tx = 0, ty = 0;
    if (secret) {
      // For example, slide_frames 20 and g 5 give h 50: an entry puts the old screen at -50 and
      // the new one at 150, so the new screen rises from below; an exit mirrors this.
      const auto h = static_cast<std::int32_t>(std::min(step.g / path.slide_frames, 1.0) * kNativeHeight);
      if (kind == TransitionKind::SecretEntry) {
        fy = -h;
        ty = kNativeHeight - h;
      } else {
        fy = h;
        ty = h - kNativeHeight;
      }
    } else {
      // For example, t 0.5 and w 400 in the else branch put the old screen at x -200 and the new
      // one at 200, so the new screen comes in from the right.
      const double t = std::min(step.v, 1.0);
      const auto down = static_cast<std::int32_t>(kNativeHeight * t);
      const auto across = static_cast<std::int32_t>(w * t);
      if (direction == kBottomEdge) {
        fy = -down;
        ty = kNativeHeight - down;
      } else if (direction == kTopEdge) {
        fy = down;
        ty = down - kNativeHeight;
      } else if (direction == kLeftEdge) {
        fx = across;
        tx = across - w;
      } else {
        fx = -across;
        tx = w - across;
      }
    }
    clear_transition_frame(out);
    // Offsets are in native pixels and are multiplied by s for the HD canvas; the new picture is
    // blitted last and covers the old where they overlap.
    blit_shifted(out.data(), from_hd.data(), ow, oh, s * fx, s * fy);
    blit_shifted(out.data(), to_hd.data(), ow, oh, s * tx, s * ty);
    if (path.hop_frames > 0 && ctx.level != nullptr) {
      RenderTarget target;
      target.pixels = out.data();
      target.width = ow;
      target.height = oh;
      target.scale = s;
      target.hd_cache = ctx.hd_cache;
      target.hd_profile = ctx.hd_profile;
      // The margin offset moves native level x coordinates into the canvas's middle part.
      target.x_offset = ws.margin;
      draw_transition_player(path, target, *ctx.level, step.g, step.i, nullptr);
    }
    present_wide_transition_frame(ctx, k, out, w);
  });
}

}  // namespace vardoke::presentation
