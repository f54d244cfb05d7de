/*
 * Holds the steps every transition player shares. A frame is composed with blit_shifted on a frame
 * cleared by clear_transition_frame, and it is shown and recorded through present_classic_frame or
 * present_wide_transition_frame. Both of those end in record_transition_frame, which feeds the
 * observer and the per-series dump numbering. run_frame_loop and run_fade_loop drive the players:
 * they compute each frame's progress from the clock or a counter and call back. They stop early
 * when ctx.pace_frame returns false.
 */
#include "presentation/display/transition/transition_frames.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/dump_folder.h"
#include "presentation/display/image_files.h"

namespace vardoke::presentation {
namespace {

// A smooth fade takes two halves of this long, one frame per kSmoothFrameMs.
constexpr std::uint32_t kSmoothHalfMs = 592;
constexpr std::uint32_t kSmoothFrameMs = 16;
constexpr std::int32_t kSmoothFadeSteps = 36;
constexpr std::int32_t kFadeSteps = 18;
constexpr std::int32_t kSlideFrames = 12;
constexpr std::int32_t kSmoothSlideFrames = 36;

// One counter per TransitionSeries, kept for the whole run, so dump numbers continue from one
// transition to the next.
std::array<std::uint32_t, 3> dump_counters{};

std::size_t row_bytes(std::int32_t width) { return static_cast<std::size_t>(width) * 4u; }

}  // namespace

std::int32_t slide_frame_count(bool smooth) { return smooth ? kSmoothSlideFrames : kSlideFrames; }

std::uint32_t slide_frame_ms(const TransitionShellCtx& ctx) {
  return ctx.smooth ? kSmoothFrameMs : static_cast<std::uint32_t>(ctx.frame_ms);
}

const char* transition_series_name(TransitionSeries series) {
  switch (series) {
    case TransitionSeries::Classic: return "trans";
    case TransitionSeries::Wide: return "wtrans";
    case TransitionSeries::Panorama: return "ptrans";
  }
  return "trans";
}

// Example: w = 320, dx = -100 gives x0 = 0, x1 = 220 and src_x = 100, so 220 columns are copied.
// With dx = 100, x0 = 100, x1 = 320 and src_x = 0. If |dx| >= w, nothing is copied.
void blit_shifted(std::uint8_t* dst, const std::uint8_t* src, std::int32_t w, std::int32_t h, std::int32_t dx,
                  std::int32_t dy) {
  const std::int32_t x0 = std::max(dx, 0);
  const std::int32_t x1 = w + std::min(dx, 0);
  if (x0 >= x1) return;
  const std::int32_t src_x = std::max(-dx, 0);
  const std::size_t count = row_bytes(x1 - x0);
  for (std::int32_t r = 0; r < h; ++r) {
    const std::int32_t sr = r - dy;
    // Destination row r takes source row r - dy; rows with no source row are left as they were.
    if (sr < 0 || sr >= h) continue;
    std::memcpy(dst + static_cast<std::size_t>(r) * row_bytes(w) + row_bytes(x0),
                src + static_cast<std::size_t>(sr) * row_bytes(w) + row_bytes(src_x), count);
  }
}

void clear_transition_frame(std::vector<std::uint8_t>& rgba) {
  std::fill(rgba.begin(), rgba.end(), std::uint8_t{0});
  // Index 3 of every 4 bytes is alpha, set to 255 so the black is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

// Example: dir "d", series "trans", kind 2 and number 7 give "d/trans_k2_0007.bmp".
std::string transition_dump_path(const std::string& dir, const char* series, std::int32_t kind, std::uint32_t number) {
  char tail[32];
  if (kind < 0) {
    std::snprintf(tail, sizeof tail, "_%04u.bmp", number);
  } else {
    std::snprintf(tail, sizeof tail, "_k%d_%04u.bmp", kind, number);
  }
  return dir + "/" + series + tail;
}

void record_transition_frame(const TransitionShellCtx& ctx, TransitionSeries series, std::int32_t kind,
                             const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::int32_t scale) {
  const char* name = transition_series_name(series);
  if (ctx.on_frame) ctx.on_frame(TransitionFrame{name, kind, rgba, width, height, scale});
  // The observer gets every frame; a series' counter advances only when a dump is actually
  // attempted.
  if (ctx.dump_dir.empty() || !core::dump_folder_usable(ctx.dump_dir)) return;
  std::uint32_t& counter = dump_counters[static_cast<std::size_t>(series)];
  const std::uint32_t number = counter++;
  // A dump that cannot be written is skipped; the transition goes on.
  (void)save_rgba_image(rgba, width, height, transition_dump_path(ctx.dump_dir, name, kind, number));
}

void present_classic_frame(TransitionShellCtx& ctx, std::int32_t kind, FrameBuffer& frame) {
  if (ctx.show_frame) ctx.show_frame(frame);
  // Integer division: a frame three native widths wide records scale 3, and anything not wider
  // than native records 1.
  const std::int32_t scale = frame.width > kNativeWidth ? frame.width / kNativeWidth : 1;
  record_transition_frame(ctx, TransitionSeries::Classic, kind, frame.rgba.data(), frame.width, frame.height, scale);
}

void present_wide_transition_frame(TransitionShellCtx& ctx, std::int32_t kind, std::vector<std::uint8_t>& canvas,
                                   std::int32_t width) {
  if (ctx.show_wide_frame) ctx.show_wide_frame(canvas);
  const std::int32_t s = std::max(ctx.scale, 1);
  record_transition_frame(ctx, TransitionSeries::Wide, kind, canvas.data(), width * s, kNativeHeight * s, s);
}

void run_frame_loop(TransitionShellCtx& ctx, std::int32_t n, std::uint32_t ms,
                    const std::function<void(const LoopStep&)>& frame) {
  // The clock decides progress only when smooth and throttled; otherwise each call is one whole
  // frame.
  const bool timed = ctx.smooth && !ctx.unthrottled;
  const std::uint32_t t0 = ctx.clock->milliseconds();
  const double length = static_cast<double>(n) * ms;
  for (std::int32_t i = 1;; ++i) {
    LoopStep step;
    step.i = i;
    if (timed) {
      const double e = static_cast<double>(ctx.clock->milliseconds() - t0);
      // The total time is n * ms; with n = 36 and ms = 16 that is 576 ms, and 288 ms elapsed gives
      // v = 0.5 and g = 18. The floor of 1/n makes even the first frame move.
      step.v = e < length ? std::max(e / length, 1.0 / n) : 1.0;
      step.g = n * step.v;
    } else {
      step.g = i;
      step.v = static_cast<double>(i) / n;
    }
    frame(step);
    if (!ctx.pace_frame(ms)) return;
    // The frame that reaches the end is always drawn and paced before the loop stops.
    if (timed ? step.v >= 1.0 : i >= n) return;
  }
}

void run_fade_loop(TransitionShellCtx& ctx, const FadeSteps& steps) {
  // Timed: each half lasts kSmoothHalfMs. The first half shows the old picture at d rising to 1,
  // the second the new one at 1 - d falling to 0. Each half ends after the frame with d at 1.
  if (ctx.smooth && !ctx.unthrottled) {
    for (const bool out : {true, false}) {
      if (!out && steps.at_half) steps.at_half();
      const std::uint32_t t0 = ctx.clock->milliseconds();
      for (;;) {
        const double elapsed = static_cast<double>(ctx.clock->milliseconds() - t0);
        const double d = elapsed >= kSmoothHalfMs ? 1.0 : std::max(elapsed / kSmoothHalfMs, 0.0);
        // before_out skips the very first frame at d = 0.
        if (out && d > 0 && steps.before_out) steps.before_out(d);
        steps.show(out, out ? d : 1.0 - d);
        if (!ctx.pace_frame(kSmoothFrameMs)) return;
        if (d >= 1.0) break;
      }
    }
    return;
  }
  // Counted: each half takes n + 1 frames. With n = 18 the first half shows 0/18 .. 18/18 and the
  // second 18/18 .. 0/18, so the full fade position shows twice, with at_half between.
  const std::int32_t n = ctx.smooth ? kSmoothFadeSteps : kFadeSteps;
  const std::uint32_t ms = ctx.smooth ? kSmoothFrameMs : static_cast<std::uint32_t>(ctx.frame_ms);
  for (std::int32_t i = 0; i <= n; ++i) {
    const double d = static_cast<double>(i) / n;
    if (d > 0 && steps.before_out) steps.before_out(d);
    steps.show(true, d);
    if (!ctx.pace_frame(ms)) return;
  }
  if (steps.at_half) steps.at_half();
  for (std::int32_t i = n; i >= 0; --i) {
    steps.show(false, static_cast<double>(i) / n);
    if (!ctx.pace_frame(ms)) return;
  }
}

}  // namespace vardoke::presentation
