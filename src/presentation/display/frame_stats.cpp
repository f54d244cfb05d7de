/*
 * Collects the frame statistics declared in the header and turns them into report text.
 * begin_frame zeroes the per-frame stage fields and the shared upscale counters, and the stage
 * timers and present code fill those fields during the frame. note_present records the interval
 * since the previous present, and end_frame folds the frame into the totals, peaks, worst frame
 * and overruns. report_lines reads those accumulators and samples; every entry point returns at
 * once while the statistics are off.
 */
#include "presentation/display/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "enhance/upscale_stats.h"
#include "presentation/display/present.h"

namespace vardoke::presentation {
namespace {

// Long runs keep at most this many present intervals.
constexpr std::size_t kMaxSamples = 200000;
// Fewer samples than this give no distribution line.
constexpr std::size_t kMinSamplesForDistribution = 20;

// The first vsnprintf only measures and consumes the argument list, so the copy made beforehand
// feeds the second call, which writes n characters plus a terminator into the string's own final
// null slot; a negative measure gives an empty string.
__attribute__((format(printf, 1, 2))) std::string format_line(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

// 1000 over the mean of the k largest samples of an ascending list.
double low_fps(const std::vector<float>& sorted, std::size_t k) {
  // k is at least 1, so few samples still give a value: 150 samples make n / 1000 = 0, and the
  // 0.1% low becomes 1000 over the single largest interval.
  k = std::max<std::size_t>(1, k);
  double sum = 0;
  for (std::size_t i = sorted.size() - k; i < sorted.size(); ++i) sum += sorted[i];
  const double mean = sum / static_cast<double>(k);
  return mean > 0 ? 1000.0 / mean : 0.0;
}

std::string render_stats_line(const std::vector<float>& samples, int level, const char* gap, const char* suffix) {
  std::vector<float> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  double sum = 0;
  for (float s : sorted) sum += s;
  const double mean = sum / static_cast<double>(n);
  double deviation = 0;
  for (float s : sorted) deviation += std::fabs(s - mean);
  // Jitter is the mean absolute deviation of the intervals from their mean.
  const double jitter = deviation / static_cast<double>(n);
  const auto at = [&](double q) {
    // Nearest-rank percentile without interpolation: with 20 samples, p95 reads index floor(19 *
    // 0.95) = 18.
    return static_cast<double>(sorted[static_cast<std::size_t>(std::floor(static_cast<double>(n - 1) * q))]);
  };
  return format_line(
      "render-stats L%d%s%s: fps=%.2f (1%%low=%.2f 0.1%%low=%.2f) frame_ms p50=%.2f p95=%.2f p99=%.2f max=%.2f "
      "jitter_mad=%.2fms samples=%zu\n",
      level, gap, suffix, mean > 0 ? 1000.0 / mean : 0.0, low_fps(sorted, n / 100), low_fps(sorted, n / 1000),
      at(0.5), at(0.95), at(0.99), static_cast<double>(sorted.back()), jitter, n);
}

}  // namespace

void FrameStats::enable(bool on) {
  enabled = on;
  // The scale is read only when turning on; a 1 GHz counter gives 1e-6 ms per count.
  if (on) ms_per_count = 1000.0 / static_cast<double>(clock_->frequency());
}

void FrameStats::reset() {
  if (!enabled) return;
  Clock* clock = clock_;
  const double scale = ms_per_count;
  const double budget = budget_ms;
  const bool scripted = unthrottled;
  *this = FrameStats(*clock);
  enabled = true;
  ms_per_count = scale;
  budget_ms = budget;
  unthrottled = scripted;
}

void FrameStats::zero_frame_fields() {
  present_ms = 0;
  canvas_frame = false;
  swap_ms = 0;
  upload_ms = 0;
  present_calls = 0;
  ov_clear_ms = ov_upload_ms = ov_blit_ms = ov_hash_ms = 0;
  dirty_partial = dirty_calls = 0;
  dirty_mpx = fg_ms = bg_copy_ms = scene_ms = glyph_ms = compose_ms = 0;
  ov_skipped = 0;
}

void FrameStats::begin_frame() {
  if (!enabled) return;
  // The swap total before this frame, so end_frame adds only this frame's swap time to
  // swap_play_ms.
  swap_snapshot = swap_ms_total;
  zero_frame_fields();
  enhance::upscale_total_ms.store(0.0);
  enhance::upscale_calls.store(0);
  frame_start = now();
  // Zero marks it unset, so only the first frame after construction or reset records it.
  if (first_frame_start == 0) first_frame_start = frame_start;
}

void FrameStats::note_present() {
  if (!enabled) return;
  const std::uint64_t t = now();
  ++present_calls;
  // The first present has no interval and only sets previous_present; past kMaxSamples, intervals
  // are dropped while previous_present keeps advancing.
  if (previous_present != 0 && samples.size() < kMaxSamples) {
    samples.push_back(static_cast<float>(static_cast<double>(t - previous_present) * ms_per_count));
  }
  previous_present = t;
}

void FrameStats::end_frame() {
  if (!enabled) return;
  last_frame_end = now();
  if (!canvas_frame) swap_play_ms += swap_ms_total - swap_snapshot;
  ++frames;
  const double work = static_cast<double>(last_frame_end - frame_start) * ms_per_count;
  const double upscale = enhance::upscale_total_ms.load();
  // The worst frame is the one with the most work from begin_frame to end_frame; its present and
  // upscale figures are kept with it.
  if (work > worst_work_ms) {
    worst_present_ms = present_ms;
    worst_work_ms = work;
    worst_upscale_ms = upscale;
    worst_upscale_count = enhance::upscale_calls.load();
  }
  // Canvas frames are counted apart and never as overruns. With the default budget of 54.93 ms, 60
  // ms of work is an overrun that is 5.07 ms late.
  if (canvas_frame) {
    ++canvas_frames;
    canvas_ms_total += present_ms;
  } else if (work > budget_ms) {
    ++overruns;
    late_total_ms += work - budget_ms;
    late_max_ms = std::max(late_max_ms, work - budget_ms);
  }
  upscale_total_ms += upscale;
  upscale_peak_ms = std::max(upscale_peak_ms, upscale);
  present_total_ms += present_ms;
  present_peak_ms = std::max(present_peak_ms, present_ms);
  swap_total_ms += swap_ms;
  upload_total_ms += upload_ms;
  ov_clear_total += ov_clear_ms;
  ov_upload_total += ov_upload_ms;
  ov_blit_total += ov_blit_ms;
  ov_hash_total += ov_hash_ms;
  dirty_partial_total += dirty_partial;
  dirty_calls_total += dirty_calls;
  dirty_mpx_total += dirty_mpx;
  fg_total += fg_ms;
  bg_copy_total += bg_copy_ms;
  scene_total += scene_ms;
  glyph_total += glyph_ms;
  compose_total += compose_ms;
  ov_skipped_total += ov_skipped;
  present_calls_total += present_calls;
}

std::vector<std::string> FrameStats::report_lines(int level, const char* suffix) {
  std::vector<std::string> lines;
  if (!enabled) return lines;
  const char* gap = suffix != nullptr ? " " : "";
  const char* tail = suffix != nullptr ? suffix : "";
  if (samples.size() >= kMinSamplesForDistribution) lines.push_back(render_stats_line(samples, level, gap, tail));
  // Without a finished frame the averages below would divide by zero, so only the render-stats
  // line, if any, is returned.
  if (frames == 0) return lines;
  const std::uint64_t t = now();
  double eff_hz = 0;
  if (first_frame_start != 0 && first_frame_start < t) {
    // Wall time from the first frame start to now, minus canvas time, with the divisor held at 1
    // ms or more: 1820 frames over 100 000 ms with no canvas time give 18.2 Hz.
    eff_hz = static_cast<double>(frames) * 1000.0 /
             std::max(1.0, static_cast<double>(t - first_frame_start) * ms_per_count - canvas_ms_total);
  }
  std::string engine;
  // The engine rate ends at the last frame's end and also leaves out the play swap time.
  if (unthrottled && first_frame_start != 0 && first_frame_start < last_frame_end) {
    engine = format_line(
        " engine_hz=%.2f",
        static_cast<double>(frames) * 1000.0 /
            std::max(1.0, static_cast<double>(last_frame_end - first_frame_start) * ms_per_count - canvas_ms_total -
                              swap_play_ms));
  }
  // subframes is presents per frame; present_work is present time minus swap time.
  lines.push_back(format_line(
      "frame-stats L%d%s%s: frames=%llu overruns=%llu(>%.1fms) worst_work=%.2fms (present=%.2fms "
      "upscale=%.2fms/%luc) upscale_peak=%.2fms upscale_total=%.1fms present_peak=%.2fms present_total=%.1fms "
      "swap_total=%.1fms present_work=%.1fms upload_total=%.1fms present_calls=%lu ov_clear=%.1fms "
      "ov_upload=%.1fms ov_blit=%.1fms ov_hash=%.1fms ov_skipped=%lu dirty_partial=%lu dirty_calls=%lu "
      "dirty_mpx=%.1f fg=%.1fms bg_copy=%.1fms scene=%.1fms glyph=%.1fms compose=%.1fms | PACING eff_hz=%.2f "
      "late_total=%.1fms late_max=%.1fms subframes=%.2f paused=%.1fms/%lluticks budget=%.2fms%s\n",
      level, gap, tail, static_cast<unsigned long long>(frames), static_cast<unsigned long long>(overruns), budget_ms,
      worst_work_ms, worst_present_ms, worst_upscale_ms, static_cast<unsigned long>(worst_upscale_count),
      upscale_peak_ms, upscale_total_ms, present_peak_ms, present_total_ms, swap_total_ms,
      present_total_ms - swap_total_ms, upload_total_ms, static_cast<unsigned long>(present_calls_total),
      ov_clear_total, ov_upload_total, ov_blit_total, ov_hash_total, static_cast<unsigned long>(ov_skipped_total),
      static_cast<unsigned long>(dirty_partial_total), static_cast<unsigned long>(dirty_calls_total),
      dirty_mpx_total, fg_total, bg_copy_total, scene_total, glyph_total, compose_total, eff_hz, late_total_ms,
      late_max_ms, static_cast<double>(present_calls_total) / static_cast<double>(frames), canvas_ms_total,
      static_cast<unsigned long long>(canvas_frames), budget_ms, engine.c_str()));
  return lines;
}

void FrameStats::report(int level, const char* suffix) {
  for (const std::string& line : report_lines(level, suffix)) std::fputs(line.c_str(), stderr);
}

}  // namespace vardoke::presentation
