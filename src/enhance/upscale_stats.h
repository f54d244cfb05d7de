#pragma once
// Process-wide measurements of every upscale: total time and number of calls (read and cleared by
// the frame statistics), and, while gap tracing is on, one record per call for the present step.
// Any thread may add to them.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vardoke::enhance {

// Milliseconds spent in upscale_rgba since the frame statistics last cleared it.
extern std::atomic<double> upscale_total_ms;
// Calls of upscale_rgba since the frame statistics last cleared it.
extern std::atomic<std::uint32_t> upscale_calls;
// Set by the present step when the gap trace is on; upscale_rgba then logs every call.
extern std::atomic<bool> gap_trace_on;

struct UpscaleJob {
  int width = 0;
  int height = 0;
  int scale = 0;
  double milliseconds = 0;
};

// The calls logged while gap tracing is on, guarded by their own mutex.
struct UpscaleJobLog {
  std::mutex mutex;
  std::vector<UpscaleJob> jobs;
};
extern UpscaleJobLog upscale_job_log;

// Adds `ms` to upscale_total_ms (a compare-exchange loop) and counts one call.
void count_upscale(double ms);
// Appends one record to upscale_job_log under its mutex.
void record_upscale_job(int width, int height, int scale, double milliseconds);
// The whole log, leaving it empty.
std::vector<UpscaleJob> take_upscale_jobs();

}  // namespace vardoke::enhance
