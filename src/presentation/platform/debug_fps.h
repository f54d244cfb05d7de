#pragma once
// The frame rate and work time the debug overlay shows (and VARDOKE_PERF_LOG prints), averaged over
// 30 frames of a level.
#include <cstdint>

namespace vardoke::presentation {

inline constexpr std::uint32_t kFpsWindowFrames = 30;

struct DebugFps {
  bool on = false;        // a debug overlay or the perf log wants it
  bool perf_log = false;  // VARDOKE_PERF_LOG: one line per window on stderr
  std::uint32_t last_tick = 0;
  bool started = false;
  double elapsed_ms = 0;  // since the window began
  double work_ms = 0;     // work of the window's frames
  std::uint32_t frames = 0;
  double fps = 0;           // the last window's
  double average_work_ms = 0;

  // At the start of a frame, with the millisecond tick.
  void frame_start(std::uint32_t now_ms);
  // At the end of a frame's work.
  void add_work(double ms) {
    if (on) work_ms += ms;
  }
};

}  // namespace vardoke::presentation
