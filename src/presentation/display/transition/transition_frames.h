#pragma once
// The steps every transition player shares: moving a picture with clipping, the opaque black frame,
// presenting and dumping a frame, and the frame loop with its timed and counted progress.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presentation/render/frame_buffer.h"
#include "presentation/display/transition/transition_shell.h"

namespace vardoke::presentation {

// Slides (and the panorama slide) take 12 frames of the frame delay, or 36 of 16 ms when smooth.
std::int32_t slide_frame_count(bool smooth);
std::uint32_t slide_frame_ms(const TransitionShellCtx& ctx);

// Transition frames of the three series are numbered separately, across transitions, for the run.
enum class TransitionSeries { Classic, Wide, Panorama };
const char* transition_series_name(TransitionSeries series);  // "trans", "wtrans", "ptrans"

// Copies src (w x h RGBA) onto dst of the same size moved by (dx, dy), clipped to the picture.
void blit_shifted(std::uint8_t* dst, const std::uint8_t* src, std::int32_t width, std::int32_t height, std::int32_t dx,
                  std::int32_t dy);
// Every pixel opaque black.
void clear_transition_frame(std::vector<std::uint8_t>& rgba);

// The dump file of frame `number` of a series: "<dir>/<series>_k<kind>_%04d.bmp", or without the kind
// part for a negative kind.
std::string transition_dump_path(const std::string& dir, const char* series, std::int32_t kind, std::uint32_t number);
// Hands the frame to the observer and, with a dump folder, saves it under the series' next number.
void record_transition_frame(const TransitionShellCtx& ctx, TransitionSeries series, std::int32_t kind,
                             const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::int32_t scale);

// A classic frame: shown through the frame presenter, then recorded.
void present_classic_frame(TransitionShellCtx& ctx, std::int32_t kind, FrameBuffer& frame);
// A widescreen frame at the output scale (W*s x 200*s): shown, then recorded.
void present_wide_transition_frame(TransitionShellCtx& ctx, std::int32_t kind, std::vector<std::uint8_t>& canvas,
                                   std::int32_t width);

// Where a frame loop stands: frame index i from 1, progress g in frames and v as a fraction.
struct LoopStep {
  std::int32_t i = 1;
  double g = 0;
  double v = 0;
};

// Runs the frames of a loop of n frames of ms each: timed by the clock when smooth and throttled,
// else counted. Each frame is drawn and presented by `frame`, then paced; the loop ends after the
// frame that reaches the end, or when pacing reports the window closed.
void run_frame_loop(TransitionShellCtx& ctx, std::int32_t n, std::uint32_t ms, const std::function<void(const LoopStep&)>& frame);

// The fade's two halves: `show` draws and presents one frame of the old picture (out) or the new one
// at fade position t; `before_out` runs before each frame of the first half with its position d > 0;
// `at_half` between the halves.
struct FadeSteps {
  std::function<void(bool out, double t)> show;
  std::function<void(double d)> before_out;
  std::function<void()> at_half;
};
void run_fade_loop(TransitionShellCtx& ctx, const FadeSteps& steps);

}  // namespace vardoke::presentation
