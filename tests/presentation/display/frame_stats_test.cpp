/*
 * Checks FrameStats on a fake 10 MHz clock. begin_frame and end_frame bracket each frame's work,
 * note_present records present intervals, and report_lines turns the totals into a frame-stats
 * line, plus a render-stats distribution line once there are twenty intervals. Overruns count only
 * non-canvas frames whose work exceeds the budget, and lateness is work minus budget. begin_frame
 * zeroes the upscale counters shared with enhance, so upscales counted before it are not charged
 * to the frame.
 */
#include "presentation/display/frame_stats.h"

#include <gtest/gtest.h>

#include "enhance/upscale_stats.h"
#include "presentation/display/fake_clock.h"

namespace vardoke::presentation {
namespace {

// Three frames on a 10 MHz fake clock: a 10 ms play frame, a 60 ms play frame with one upscale, and a
// 70 ms canvas frame (a transition).
void play_three_frames(FakeClock& clock, FrameStats& stats) {
  stats.begin_frame();
  stats.present_ms = 2;
  stats.upload_ms = 1;
  stats.glyph_ms = 1.5;
  clock.advance_ms(10);
  stats.note_present();
  stats.end_frame();

  stats.begin_frame();
  enhance::count_upscale(4.0);
  stats.present_ms = 3;
  clock.advance_ms(60);
  stats.note_present();
  stats.end_frame();

  stats.begin_frame();
  stats.canvas_frame = true;
  stats.present_ms = 5;
  clock.advance_ms(70);
  stats.end_frame();
}

// The 60 ms frame is the one overrun, about 60 − 54.93 = 5.07 ms late. worst_work is the 70 ms
// canvas frame, whose upscale reads 0 because begin_frame zeroed the counter. present_total is 2 +
// 3 + 5, and present_calls counts the two note_present calls.
const char* const kFrameLine =
    ": frames=3 overruns=1(>54.9ms) worst_work=70.00ms (present=5.00ms upscale=0.00ms/0c) upscale_peak=4.00ms "
    "upscale_total=4.0ms present_peak=5.00ms present_total=10.0ms swap_total=0.0ms present_work=10.0ms "
    "upload_total=1.0ms present_calls=2 ov_clear=0.0ms ov_upload=0.0ms ov_blit=0.0ms ov_hash=0.0ms ov_skipped=0 "
    "dirty_partial=0 dirty_calls=0 dirty_mpx=0.0 fg=0.0ms bg_copy=0.0ms scene=0.0ms glyph=1.5ms compose=0.0ms | "
    "PACING eff_hz=22.22 late_total=5.1ms late_max=5.1ms subframes=0.67 paused=5.0ms/1ticks budget=54.93ms";

TEST(FrameStats, ReportsAConstructedRun) {
  FakeClock clock;
  FrameStats stats(clock);
  stats.enable(true);
  play_three_frames(clock, stats);
  EXPECT_EQ(stats.overruns, 1u);
  EXPECT_NEAR(stats.late_total_ms, 5.074561283058244, 1e-9);
  EXPECT_EQ(stats.canvas_frames, 1u);
  const auto lines = stats.report_lines(3, nullptr);
  ASSERT_EQ(lines.size(), 1u) << "one sample gives no distribution line";
  EXPECT_EQ(lines[0], std::string("frame-stats L3") + kFrameLine + "\n");
}

TEST(FrameStats, UnthrottledRunsAddTheEngineRateAfterTheSuffix) {
  FakeClock clock;
  FrameStats stats(clock);
  stats.enable(true);
  play_three_frames(clock, stats);
  stats.unthrottled = true;
  // The suffix follows the level, and an unthrottled run appends engine_hz after the frame line.
  const auto lines = stats.report_lines(4, "boss");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("frame-stats L4 boss") + kFrameLine + " engine_hz=22.22\n");
}

TEST(FrameStats, OverrunsAndCanvasFrames) {
  struct Case {
    double work_ms;
    bool canvas;
    std::uint64_t overruns;
  };
  // At 54.9 ms a frame stays under the budget. The 90 ms canvas frame counts as a canvas frame but
  // never as an overrun.
  for (const Case c : {Case{60, false, 1}, Case{54.9, false, 0}, Case{90, true, 0}}) {
    FakeClock clock;
    FrameStats stats(clock);
    stats.enable(true);
    stats.begin_frame();
    stats.canvas_frame = c.canvas;
    clock.advance_ms(c.work_ms);
    stats.end_frame();
    EXPECT_EQ(stats.overruns, c.overruns) << c.work_ms;
    EXPECT_EQ(stats.canvas_frames, c.canvas ? 1u : 0u) << c.work_ms;
    if (c.overruns > 0) {
      EXPECT_NEAR(stats.late_max_ms, 5.07, 0.005);
    }
  }
}

TEST(FrameStats, DistributionNeedsTwentySamples) {
  FakeClock clock;
  FrameStats stats(clock);
  stats.enable(true);
  stats.begin_frame();
  for (int i = 0; i < 20; ++i) {  // 19 intervals
    clock.advance_ms(16);
    stats.note_present();
  }
  stats.end_frame();
  auto lines = stats.report_lines(3, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("frame-stats L3: ", 0), 0u);
  // The twenty-first present makes the twentieth interval, and the distribution line comes first.
  // Intervals of 16 ms give 1000 / 16 = 62.50 fps.
  clock.advance_ms(16);
  stats.note_present();
  lines = stats.report_lines(3, "x");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "render-stats L3 x: fps=62.50 (1%low=62.50 0.1%low=62.50) frame_ms p50=16.00 p95=16.00 p99=16.00 "
            "max=16.00 jitter_mad=0.00ms samples=20\n");
}

TEST(FrameStats, LowsUseTheLargestSamples) {
  FakeClock clock;
  FrameStats stats(clock);
  stats.enable(true);
  // 990 intervals of 10 ms, then 9 of 20 ms and one of 100 ms.
  stats.note_present();
  // The present before the loop makes the loop's 1000 presents into 1000 intervals.
  for (int i = 0; i < 1000; ++i) {
    clock.advance_ms(i < 990 ? 10 : (i < 999 ? 20 : 100));
    stats.note_present();
  }
  const auto lines = stats.report_lines(1, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  // 1% low: the ten largest (9 x 20 + 100) / 10 = 28 ms; 0.1% low: the single largest, 100 ms.
  EXPECT_NE(lines[0].find("(1%low=35.71 0.1%low=10.00)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" max=100.00 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" samples=1000\n"), std::string::npos) << lines[0];
}

TEST(FrameStats, DisabledDoesNothingAndBeginZeroesTheUpscaleCounters) {
  FakeClock clock;
  // Every read advances the clock one count, so peek shows whether the disabled stats read it at
  // all.
  clock.set_step_per_read(1);
  FrameStats off(clock);
  off.begin_frame();
  {
    StageTimer timer(stage_field(off, off.upload_ms), off);
  }
  off.end_frame();
  EXPECT_EQ(off.frames, 0u);
  EXPECT_TRUE(off.report_lines(1, nullptr).empty());
  EXPECT_EQ(clock.peek(), 1'000'000u) << "a disabled timer never reads the counter";

  FrameStats on(clock);
  on.enable(true);
  enhance::count_upscale(3.0);
  on.begin_frame();
  EXPECT_EQ(enhance::upscale_total_ms.load(), 0.0);
  EXPECT_EQ(enhance::upscale_calls.load(), 0u);
  {
    StageTimer timer(stage_field(on, on.upload_ms), on);
    clock.advance_ms(2);
  }
  EXPECT_NEAR(on.upload_ms, 2.0, 0.001);
  {
    // A FrameStatsScope over the stats counts one frame.
    FrameStatsScope scope(&on);
  }
  EXPECT_EQ(on.frames, 1u);
  // reset clears the counts but keeps the stats enabled and the clock scale, where one count of a
  // 10 MHz clock is 1e-4 ms.
  on.reset();
  EXPECT_EQ(on.frames, 0u);
  EXPECT_TRUE(on.enabled);
  EXPECT_DOUBLE_EQ(on.ms_per_count, 1e-4);
}

}  // namespace
}  // namespace vardoke::presentation
