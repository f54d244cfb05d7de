/*
 * Plays the fade and the slide transitions on whole frames. A slide fixes its length and the
 * player path once, then runs run_frame_loop. Each frame clears a spare output buffer and blits
 * the old and new pictures at offsets from slide_offsets. For the secret exit it draws the hopping
 * player on top, then hands the frame to present_classic_frame. A fade instead blends the old and
 * then the new picture through run_fade_loop.
 */
#include "presentation/display/transition/transition_classic.h"

#include <algorithm>
#include <cmath>

#include "presentation/render/spare_buffers.h"
#include "presentation/render/transition/fade_rgba.h"
#include "presentation/display/transition/transition_frames.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kEntrySlideFrames = 12;
constexpr std::int32_t kExitSlideFrames = 30;
// The secret exit slides for kExitSlideFrames, then spends kExitHopFrames more with both pictures
// at rest while the player hops.
constexpr std::int32_t kExitHopFrames = 26;
constexpr std::size_t kHopSprite = 3;
constexpr std::int32_t kFallEndY = 185;   // the fall ends here, 200 rows below its start
constexpr double kFallRows = 200.0;
constexpr double kHopLift = 120.0;        // 120 * d * (1 - d): 30 rows at the middle of the hop

// Offsets of the old and the new picture at slide fraction t in a w x h frame.
struct SlideOffsets {
  std::int32_t fx = 0, fy = 0, tx = 0, ty = 0;
};

// Secret entry always moves upward and secret exit always downward, whatever the direction. With
// kBottomEdge the old picture rises and the new one comes from below, kTopEdge is the reverse,
// kLeftEdge pushes both right, and any other direction pushes both left. Example: w = 320, t =
// 0.5, left edge gives across = 160, the old picture at +160 and the new at -160.
SlideOffsets slide_offsets(TransitionKind kind, char direction, std::int32_t w, std::int32_t h, double t) {
  const auto across = static_cast<std::int32_t>(w * t);
  const auto down = static_cast<std::int32_t>(h * t);
  if (kind == TransitionKind::SecretEntry || (kind != TransitionKind::SecretExit && direction == kBottomEdge)) {
    return {0, -down, 0, h - down};
  }
  if (kind == TransitionKind::SecretExit || direction == kTopEdge) return {0, down, 0, down - h};
  if (direction == kLeftEdge) return {across, 0, across - w, 0};
  return {-across, 0, w - across, 0};
}

}  // namespace

PlayerPath make_player_path(const TransitionShellCtx& ctx, TransitionKind kind) {
  PlayerPath path;
  path.slide_frames = kind == TransitionKind::SecretEntry ? kEntrySlideFrames : kExitSlideFrames;
  // Only the secret exit gets hop frames, so only it draws a player.
  path.hop_frames = kind == TransitionKind::SecretExit ? kExitHopFrames : 0;
  path.exit_x = ctx.exit_x;
  path.land_x = ctx.land_x;
  path.land_y = ctx.land_y;
  const bool facing_left = ctx.state != nullptr && ctx.state->facing_left != 0;
  // A landing left of the exit flips the sprite; at equal x the current facing decides, and with
  // no state the player is not flipped.
  path.flip = path.land_x < path.exit_x || (path.land_x == path.exit_x && facing_left);
  return path;
}

SlideLength classic_slide_length(TransitionKind kind, bool smooth) {
  if (kind == TransitionKind::SecretEntry) return {kEntrySlideFrames, kEntrySlideFrames};
  // Here frames (56) exceed length (30): the last 26 frames hold t at 1 so the pictures rest while
  // the player hops.
  if (kind == TransitionKind::SecretExit) return {kExitSlideFrames + kExitHopFrames, kExitSlideFrames};
  const std::int32_t n = slide_frame_count(smooth);
  return {n, n};
}

void draw_transition_player(const PlayerPath& path, RenderTarget& target, const Loaded& level, double t,
                            std::int32_t frame, std::FILE* log) {
  double x = 0;
  double y = 0;
  // t counts frames. While sliding, the player falls at exit_x with y = round((t / slide_frames -
  // 1) * 200) + 185: t = 0 gives -15, t = 15 of 30 gives 85, t = 30 gives 185.
  if (t <= path.slide_frames) {
    x = path.exit_x;
    y = static_cast<double>(std::lround((std::min(t / path.slide_frames, 1.0) - 1.0) * kFallRows) + kFallEndY);
  } else {
    // After the slide, x and y run linearly from (exit_x, 185) to the landing point. d is held at
    // 1 so that frames past the hop stay on the landing point.
    const double d = std::min((t - path.slide_frames) / path.hop_frames, 1.0);
    x = static_cast<double>(std::lround((path.land_x - path.exit_x) * d + path.exit_x));
    y = static_cast<double>(std::lround((path.land_y - kFallEndY) * d + kFallEndY - (1.0 - d) * (d * kHopLift)));
  }
  const auto px = static_cast<std::int32_t>(x);
  const auto py = static_cast<std::int32_t>(y);
  if (log != nullptr) {
    std::fprintf(log, "{\"trans\":%d,\"f2\":%d,\"of\":%d,\"px\":%d,\"py\":%d,\"resx\":%d,\"resy\":%d,\"exitx\":%d}\n",
                 static_cast<int>(TransitionKind::SecretExit), frame, path.slide_frames + path.hop_frames, px, py,
                 path.land_x, path.land_y, path.exit_x);
  }
  const auto& sprites = level.assets.sprites;
  // Without a sprite at kHopSprite nothing is drawn, but the log line above is still written.
  if (sprites.size() <= kHopSprite) return;
  target.draw_sprite(sprites[kHopSprite], level.assets.palette, static_cast<float>(px), static_cast<float>(py), path.flip);
}

void run_transition_classic(TransitionShellCtx& ctx, const FrameBuffer& from, const FrameBuffer& to,
                            TransitionKind kind, char direction) {
  // Every frame writes the whole picture: a spare buffer needs no clearing.
  FrameBuffer out(0, 0);
  out.width = from.width;
  out.height = from.height;
  // The spare buffer is held by out_back for the whole run, fade or slide.
  out.rgba = take_spare_buffer(from.rgba.size());
  const SpareBufferReturn out_back(out.rgba);
  const auto k = static_cast<std::int32_t>(kind);
  if (kind == TransitionKind::Fade) {
    FadeSteps steps;
    steps.show = [&](bool fading_out, double t) {
      // The first half blends from the old picture and the second from the new one, at the
      // position run_fade_loop passes.
      fade_rgba(out.rgba, fading_out ? from.rgba : to.rgba, t);
      present_classic_frame(ctx, k, out);
    };
    run_fade_loop(ctx, steps);
    return;
  }
  const SlideLength slide = classic_slide_length(kind, ctx.smooth);
  const PlayerPath path = make_player_path(ctx, kind);
  const std::uint32_t ms = slide_frame_ms(ctx);
  // When the sizes differ, the new picture is not blitted and the part the old one vacates stays
  // black.
  const bool same_size = to.width == from.width && to.height == from.height;
  run_frame_loop(ctx, slide.frames, ms, [&](const LoopStep& step) {
    // step.g runs up to slide.frames, so dividing by slide.length and clamping at 1 ends the
    // movement after length frames.
    const double t = std::min(step.g / slide.length, 1.0);
    const SlideOffsets o = slide_offsets(kind, direction, out.width, out.height, t);
    // blit_shifted leaves rows and columns it does not cover untouched, so without this, earlier
    // frames would show through where the pictures have moved away.
    clear_transition_frame(out.rgba);
    blit_shifted(out.rgba.data(), from.rgba.data(), out.width, out.height, o.fx, o.fy);
    if (same_size) blit_shifted(out.rgba.data(), to.rgba.data(), out.width, out.height, o.tx, o.ty);
    // The player needs a target factory and a level; without either the slide still plays, only
    // with no player.
    if (path.hop_frames > 0 && ctx.make_target && ctx.level != nullptr) {
      RenderTarget target = ctx.make_target(out);
      draw_transition_player(path, target, *ctx.level, step.g, step.i, ctx.trace);
    }
    present_classic_frame(ctx, k, out);
  });
}

}  // namespace vardoke::presentation
