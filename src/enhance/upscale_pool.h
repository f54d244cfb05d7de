#pragma once
// The process-wide worker pool that splits row-based pixel work into contiguous row ranges. The
// calling thread always works on the first range itself and waits for the rest, so to its caller
// `parallel_for` behaves like a plain loop over the rows.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/env_text.h"

namespace vardoke::enhance {

// A row function receives the half-open row range [first, end).
using RowFn = std::function<void(int first, int end)>;

// A borrowed row function: any callable taking (first, end), held by reference, so handing a lambda to
// parallel_for never allocates. It must outlive the call it is given to (a lambda written in the
// argument list does).
class RowRef {
 public:
  template <typename F>
    requires(std::is_invocable_v<const F&, int, int> && !std::is_same_v<std::remove_cvref_t<F>, RowRef>)
  RowRef(const F& fn)  // implicit: a lambda converts where a RowRef is expected
      : object_(&fn), call_([](const void* o, int first, int end) { (*static_cast<const F*>(o))(first, end); }) {}
  void operator()(int first, int end) const { call_(object_, first, end); }

 private:
  const void* object_;
  void (*call_)(const void*, int, int);
};

// Jobs with fewer rows than this run inline: waking workers costs more than the rows.
inline constexpr int kMinParallelRows = 32;
// Upper bound of the thread count, asked for or not: more threads than rows of a picture band only
// wait on each other, and each costs its stack.
inline constexpr int kMaxUpscaleThreads = 8;

// Thread count for a value of VARDOKE_UPSCALE_THREADS (null when unset) and the hardware thread
// count the system reports: the value when it is a whole number above 0 by the one rule of
// core::parse_int32 (" 4" and "+4" are 4; "4x" and "1e3" are no number), at most 8; otherwise the
// hardware count clamped to 1..8.
int upscale_thread_count(const char* env_value, unsigned hardware_threads);
// The line that says what a value that is not taken as it is comes to: above 8 it is taken as 8;
// one that is no number above 0 ("0", "-3", "abc", "4x") leaves the hardware count clamped to 1..8.
// Empty for a value taken as it is and for an unset or empty variable.
std::string upscale_thread_note(const char* env_value, unsigned hardware_threads);
// The programs' start: VARDOKE_UPSCALE_THREADS through `lookup` sizes the pool (before it exists);
// returns upscale_thread_note's line for it, for the program to print.
std::string configure_upscale_threads(const core::EnvLookup& lookup, unsigned hardware_threads);

// Slice `index` of `rows` rows shared by `threads` threads: the first rows % threads slices get one
// row more than the others, and slices follow each other without gaps.
std::pair<int, int> row_slice(int rows, int threads, int index);

class UpscalePool {
 public:
  // Starts threads - 1 workers (at least one thread in all).
  explicit UpscalePool(int threads);
  // Stops the workers and joins them; a worker inside a slice finishes it first.
  ~UpscalePool();
  UpscalePool(const UpscalePool&) = delete;
  UpscalePool& operator=(const UpscalePool&) = delete;

  int threads() const { return threads_; }

  // Runs fn over [0, rows) split into one slice per thread, slice 0 on the calling thread; inline
  // as one call when the pool has one thread or the job has fewer than 32 rows. One job at a time:
  // call it from one thread only, never from inside a row function.
  void run(int rows, RowRef fn);

 private:
  void worker_loop(int index);

  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_cv_;
  std::condition_variable done_cv_;
  const RowRef* job_ = nullptr;
  int rows_ = 0;
  int pending_ = 0;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
};

// The shared pool, created on first use with the thread count set below or, without one, the hardware
// count clamped to 1..8; stopped and joined at process exit.
UpscalePool& upscale_pool();
// The thread count the shared pool is to be created with (values below 1 count as 1). The program reads
// it from VARDOKE_UPSCALE_THREADS before its first upscale. False, changing nothing, once the pool
// exists: it keeps its threads for the whole process.
bool set_upscale_pool_threads(int threads);
// Whether the shared pool has been created yet (for diagnostics and tests).
bool upscale_pool_exists();

// While false, parallel_for runs every job on the calling thread and never touches the pool. Code that
// runs upscales on threads of its own clears it first and restores it after joining them.
extern std::atomic<bool> parallel_rows_enabled;

// Calls fn on disjoint ranges that together cover [0, rows) exactly once; returns when all calls
// have returned. Nothing happens for rows < 1.
void parallel_for(int rows, RowRef fn);

}  // namespace vardoke::enhance
