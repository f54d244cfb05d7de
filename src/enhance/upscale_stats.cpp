/*
 * Keeps the process-wide upscale totals and the gap-trace job log. count_upscale and
 * record_upscale_job add to them from any thread; take_upscale_jobs drains the log.
 */
#include "enhance/upscale_stats.h"

#include <utility>

namespace vardoke::enhance {

std::atomic<double> upscale_total_ms{0.0};
std::atomic<std::uint32_t> upscale_calls{0};
std::atomic<bool> gap_trace_on{false};
UpscaleJobLog upscale_job_log;

void count_upscale(double ms) {
  double seen = upscale_total_ms.load(std::memory_order_relaxed);
  // A failed exchange stores the current total in seen, so each retry adds ms to the newest value.
  while (!upscale_total_ms.compare_exchange_weak(seen, seen + ms, std::memory_order_relaxed)) {
  }
  upscale_calls.fetch_add(1, std::memory_order_relaxed);
}

void record_upscale_job(int width, int height, int scale, double milliseconds) {
  std::lock_guard lock(upscale_job_log.mutex);
  upscale_job_log.jobs.push_back({width, height, scale, milliseconds});
}

std::vector<UpscaleJob> take_upscale_jobs() {
  std::lock_guard lock(upscale_job_log.mutex);
  // Swaps in an empty vector under the lock and returns the old contents.
  return std::exchange(upscale_job_log.jobs, {});
}

}  // namespace vardoke::enhance
