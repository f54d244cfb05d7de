/*
 * Sums the tick gaps between frame starts and, every 30 frames, turns them into an average fps and
 * work time, optionally printed, then starts a new window.
 */
#include "presentation/platform/debug_fps.h"

#include <cstdio>

namespace vardoke::presentation {

void DebugFps::frame_start(std::uint32_t now_ms) {
  if (!on) return;
  // Unsigned subtraction keeps the gap right across a tick wraparound.
  if (started) elapsed_ms += static_cast<double>(now_ms - last_tick);
  started = true;
  last_tick = now_ms;
  if (++frames < kFpsWindowFrames) return;
  const double average = elapsed_ms / kFpsWindowFrames;
  // For example, 500 ms over 30 frames is 16.67 ms a frame, so 60 fps.
  fps = average > 0 ? 1000.0 / average : 0.0;
  average_work_ms = work_ms / kFpsWindowFrames;
  if (perf_log) std::fprintf(stderr, "[PERF] frame_ms=%.2f fps=%.1f\n", average_work_ms, fps);
  elapsed_ms = 0;
  work_ms = 0;
  frames = 0;
}

}  // namespace vardoke::presentation
