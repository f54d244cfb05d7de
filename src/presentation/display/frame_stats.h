#pragma once
// How the presentation keeps up with the DOS tick: per-frame work and stage times, totals, peaks,
// the worst frame, overruns of the tick budget, the intervals between presents, and two report lines
// at the end of a level. Off unless enabled; then every operation returns at once.
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/display/clock.h"

namespace vardoke::presentation {

struct FrameStats {
  explicit FrameStats(Clock& clock = process_clock()) : clock_(&clock) {}

  // Turns the statistics on (the VARDOKE_FRAME_STATS switch, read by the runner) and reads the
  // counter frequency.
  void enable(bool on);
  // Zeroes everything but the switch, the counter scale, the budget and the unthrottled flag.
  void reset();
  void begin_frame();
  void end_frame();
  void note_present();
  // The render-stats line (at least 20 samples) and the frame-stats line (at least one frame), each
  // ending in a line feed; none when disabled. `suffix` may be null.
  std::vector<std::string> report_lines(int level, const char* suffix);
  // Prints report_lines on stderr.
  void report(int level, const char* suffix);

  std::uint64_t now() { return clock_->counter(); }

  std::uint64_t frames = 0;
  std::uint64_t overruns = 0;
  double worst_work_ms = 0;
  double worst_present_ms = 0;
  double present_ms = 0;
  double worst_upscale_ms = 0;
  double upscale_peak_ms = 0;
  double upscale_total_ms = 0;
  std::uint32_t worst_upscale_count = 0;
  double present_peak_ms = 0;
  double present_total_ms = 0;
  double swap_ms = 0;
  double swap_total_ms = 0;
  double swap_snapshot = 0;
  double swap_play_ms = 0;
  std::uint64_t last_frame_end = 0;
  std::uint32_t present_calls = 0;
  std::uint32_t present_calls_total = 0;
  double upload_ms = 0;
  double upload_total_ms = 0;
  double ov_clear_ms = 0, ov_upload_ms = 0, ov_blit_ms = 0;
  double ov_clear_total = 0, ov_upload_total = 0, ov_blit_total = 0;
  double ov_hash_ms = 0, ov_hash_total = 0;
  std::uint32_t dirty_partial = 0, dirty_partial_total = 0;
  std::uint32_t dirty_calls = 0, dirty_calls_total = 0;
  double dirty_mpx = 0, dirty_mpx_total = 0;
  double fg_ms = 0, fg_total = 0;
  double bg_copy_ms = 0, bg_copy_total = 0;
  double scene_ms = 0, scene_total = 0;
  double glyph_ms = 0, glyph_total = 0;
  double compose_ms = 0, compose_total = 0;
  std::uint64_t first_frame_start = 0;
  double late_total_ms = 0;
  double late_max_ms = 0;
  std::vector<float> samples;  // milliseconds between consecutive presents
  std::uint64_t previous_present = 0;
  bool canvas_frame = false;  // a widescreen canvas frame that is not play (transition, fade-in)
  double canvas_ms_total = 0;
  std::uint64_t canvas_frames = 0;
  std::uint32_t ov_skipped = 0, ov_skipped_total = 0;
  std::uint64_t frame_start = 0;
  bool enabled = false;
  // A scripted run (a timedemo): the frame line ends with the engine's own rate, the time between
  // the first frame's start and the last one's end without the presents' waits.
  bool unthrottled = false;
  double ms_per_count = 0;
  double budget_ms = 54.925438716941756;  // 1000 / 18.2065: the work allowed per tick

 private:
  void zero_frame_fields();

  Clock* clock_;
};

// Adds the milliseconds between its construction and its end to an accumulator; a null accumulator
// (statistics off) never reads the counter.
class StageTimer {
 public:
  StageTimer(double* accumulator, FrameStats& stats)
      : accumulator_(accumulator), stats_(&stats), start_(accumulator != nullptr ? stats.now() : 0) {}
  ~StageTimer() {
    if (accumulator_ != nullptr) *accumulator_ += static_cast<double>(stats_->now() - start_) * stats_->ms_per_count;
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  double* accumulator_;
  FrameStats* stats_;
  std::uint64_t start_;
};

// Times a stage of the frame into `field` of the statistics when they are on.
inline double* stage_field(FrameStats& stats, double& field) { return stats.enabled ? &field : nullptr; }

// Ends the frame of its statistics when it goes out of scope (the victory sequences).
class FrameStatsScope {
 public:
  explicit FrameStatsScope(FrameStats* stats) : stats_(stats) {}
  ~FrameStatsScope() {
    if (stats_ != nullptr) stats_->end_frame();
    stats_ = nullptr;
  }
  FrameStatsScope(const FrameStatsScope&) = delete;
  FrameStatsScope& operator=(const FrameStatsScope&) = delete;

 private:
  FrameStats* stats_;
};

}  // namespace vardoke::presentation
