/*
 * Sizes and runs the shared row pool. The thread count comes from VARDOKE_UPSCALE_THREADS or the
 * hardware count, capped at kMaxUpscaleThreads, and set_upscale_pool_threads only takes effect
 * before upscale_pool first creates the pool under pool_setup. run publishes a job under mutex_
 * with a new generation, works slice 0 itself, and waits until pending_ reaches zero. Each worker
 * waits for a generation it has not served, runs its own slice with the lock released, then counts
 * itself done.
 */
#include "enhance/upscale_pool.h"

#include <algorithm>
#include <mutex>

#include "core/number_text.h"
#include "core/shown_name.h"

namespace vardoke::enhance {

std::atomic<bool> parallel_rows_enabled{true};

namespace {

// The value by the one rule every number of the environment is read by (blanks around it and a sign
// allowed, nothing else); 0 for anything that is no number, so that it is refused as "0" is.
long long asked_count(const char* value) { return core::parse_int32(value).value_or(0); }

}  // namespace

// Examples: "12" gives min(12, 8) = 8; for "0", "abc" or unset with 16 hardware threads, the clamp
// gives 8; a reported hardware count of 0 gives 1.
int upscale_thread_count(const char* env_value, unsigned hardware_threads) {
  if (env_value != nullptr && env_value[0] != '\0') {
    const long long value = asked_count(env_value);
    if (value > 0) return static_cast<int>(std::min<long long>(value, kMaxUpscaleThreads));
  }
  return static_cast<int>(std::clamp<unsigned>(hardware_threads, 1, kMaxUpscaleThreads));
}

// Examples: "20" gives the line about 8 threads; "5" gives no line; "abc" with 4 hardware threads
// says 4 threads are used.
std::string upscale_thread_note(const char* env_value, unsigned hardware_threads) {
  if (env_value == nullptr || env_value[0] == '\0') return {};
  const long long asked = asked_count(env_value);
  if (asked > kMaxUpscaleThreads) {
    return "VARDOKE_UPSCALE_THREADS=" + std::to_string(asked) + " is more than " + std::to_string(kMaxUpscaleThreads) +
           "; the upscalers use " + std::to_string(kMaxUpscaleThreads) + " threads\n";
  }
  if (asked > 0) return {};
  const int used = upscale_thread_count(nullptr, hardware_threads);
  return "VARDOKE_UPSCALE_THREADS='" + core::shown_text(env_value) + "' is no number of threads above 0; the upscalers use " +
         std::to_string(used) + (used == 1 ? " thread" : " threads") + ", the processor's count (at most " +
         std::to_string(kMaxUpscaleThreads) + ")\n";
}

std::string configure_upscale_threads(const core::EnvLookup& lookup, unsigned hardware_threads) {
  const char* threads = lookup("VARDOKE_UPSCALE_THREADS");
  (void)set_upscale_pool_threads(upscale_thread_count(threads, hardware_threads));
  return upscale_thread_note(threads, hardware_threads);
}

// Example: 10 rows on 4 threads gives q = 2, r = 2, and slices [0,3), [3,6), [6,8), [8,10); index
// 2 starts at min(2,2) + 2·2 = 6.
std::pair<int, int> row_slice(int rows, int threads, int index) {
  const int q = rows / threads;
  const int r = rows % threads;
  const int first = std::min(r, index) + index * q;
  const int count = q + (index < r ? 1 : 0);
  return {first, first + count};
}

UpscalePool::UpscalePool(int threads) : threads_(std::max(threads, 1)) {
  workers_.reserve(static_cast<std::size_t>(threads_ - 1));
  try {
    // Workers take indexes 1 to threads_ - 1, and index 0 is the thread calling run. They start in
    // the body, after every member they read has been initialised.
    for (int k = 1; k < threads_; ++k) workers_.emplace_back([this, k] { worker_loop(k); });
  } catch (...) {
    // Thread creation failed part way: end the workers already running before passing it on.
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_cv_.notify_all();
    for (auto& w : workers_) w.join();
    // The caught exception is rethrown after the join, so the constructor still fails.
    throw;
  }
}

UpscalePool::~UpscalePool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_cv_.notify_all();
  for (auto& w : workers_) w.join();
}

void UpscalePool::run(int rows, RowRef fn) {
  if (rows < 1) return;
  if (threads_ <= 1 || rows < kMinParallelRows) {
    fn(0, rows);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // job_ points at fn on this frame; run returns only after pending_ reaches 0, so no worker
    // still uses it.
    job_ = &fn;
    rows_ = rows;
    pending_ = threads_ - 1;
    // The new generation is how workers tell a fresh job from one they have already served.
    ++generation_;
  }
  work_cv_.notify_all();
  const auto [first, end] = row_slice(rows, threads_, 0);
  // Slices can be empty when there are more threads than rows, hence the guard here and in
  // worker_loop.
  if (first < end) fn(first, end);
  std::unique_lock lock(mutex_);
  done_cv_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void UpscalePool::worker_loop(int index) {
  std::uint64_t served = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!stop_ && generation_ == served) work_cv_.wait(lock);
    if (stop_) return;
    const RowRef* job = job_;
    const int rows = rows_;
    const std::uint64_t generation = generation_;
    // The lock is released while the slice runs, so other workers and run can proceed.
    lock.unlock();
    if (job != nullptr) {
      const auto [first, end] = row_slice(rows, threads_, index);
      if (first < end) (*job)(first, end);
    }
    lock.lock();
    // Only the last worker to finish wakes run.
    if (--pending_ == 0) done_cv_.notify_one();
    served = generation;
  }
}

namespace {
std::atomic<bool> pool_created{false};
std::mutex pool_setup;
int requested_threads = 0;  // 0: none set; guarded by pool_setup
}  // namespace

UpscalePool& upscale_pool() {
  // The static is initialised once even when threads race. Taking pool_setup inside means
  // set_upscale_pool_threads sees the pool either wholly before or wholly after it is created. The
  // pool is returned as a prvalue, which the deleted copy constructor requires.
  static UpscalePool pool = [] {
    std::lock_guard lock(pool_setup);
    pool_created.store(true);
    return UpscalePool(requested_threads > 0 ? requested_threads
                                             : upscale_thread_count(nullptr, std::thread::hardware_concurrency()));
  }();
  return pool;
}

bool set_upscale_pool_threads(int threads) {
  std::lock_guard lock(pool_setup);
  if (pool_created.load()) return false;
  requested_threads = std::max(threads, 1);
  return true;
}

bool upscale_pool_exists() { return pool_created.load(); }

void parallel_for(int rows, RowRef fn) {
  if (rows < 1) return;
  // While this is cleared, jobs run inline, so the pool is never created from here.
  if (!parallel_rows_enabled.load(std::memory_order_acquire)) {
    fn(0, rows);
    return;
  }
  upscale_pool().run(rows, fn);
}

}  // namespace vardoke::enhance
