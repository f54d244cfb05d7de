/*
 * Covers the row-splitting machinery: how the thread count is read from an environment value and
 * the hardware count, the note printed when a value is not taken as it is, how rows are cut into
 * slices, how UpscalePool::run hands those slices to its threads and to the caller, and how
 * parallel_for uses the switch and the shared pool. Recorder gathers each call's row range and the
 * thread that ran it, under a mutex, so tests can check coverage and placement. Tests that need
 * the shared pool not yet made run in a fresh process, because once made it keeps its thread
 * count.
 */
#include "enhance/upscale_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/fresh_process.h"

namespace vardoke::enhance {
namespace {

using Ranges = std::vector<std::pair<int, int>>;

struct Recorder {
  std::mutex mutex;
  Ranges ranges;
  std::vector<std::thread::id> threads;
  RowFn fn() {
    return [this](int first, int end) {
      // Slices may run on several threads at once, so the two vectors are appended under the lock.
      std::lock_guard lock(mutex);
      ranges.emplace_back(first, end);
      threads.push_back(std::this_thread::get_id());
    };
  }
  // Calls arrive in whatever order the threads finish.
  Ranges sorted() {
    Ranges r = ranges;
    std::sort(r.begin(), r.end());
    return r;
  }
};

// Read by the one rule of every number of the environment: blanks around it and a sign are taken,
// anything else beside the digits makes it no number, which leaves the processor's count, as "0" does.
TEST(UpscaleThreadCount, FromEnvironmentOrHardware) {
  struct Row {
    const char* env;
    unsigned hardware;
    int expected;
  };
  // Unset uses the hardware count clamped to 1 to 8 (32 gives 8, 0 gives 1). "0", negatives and
  // non-numbers also fall back to it. Numbers above 8 become 8, and "99999999999999999999"
  // overflows, so it counts as no number, while "2147483647" fits and is capped.
  const Row rows[] = {
      {nullptr, 4, 4},   {nullptr, 32, 8},     {nullptr, 0, 1},   {"", 3, 3},          {"1", 16, 1},
      {"0", 16, 8},      {"-2", 4, 4},         {"abc", 0, 1},     {"12", 4, 8},        {"003", 8, 3},
      {"8", 1, 8},       {" 4", 2, 4},         {"+4", 2, 4},      {"\t5 \n", 2, 5},    {"4x", 2, 2},
      {"7x", 3, 3},      {"1e3", 2, 2},        {"4 threads", 1, 1}, {"4.5", 6, 6},     {"0x4", 2, 2},
      {"100000", 64, 8}, {"2147483647", 2, 8}, {"99999999999999999999", 2, 2},        {"+", 5, 5},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(upscale_thread_count(row.env, row.hardware), row.expected)
        << "env " << (row.env ? row.env : "(unset)") << ", hardware " << row.hardware;
  }
}

// A value that is not taken as it is gets one line: the variable, the value, the count used instead.
TEST(UpscaleThreadCount, AValueNotTakenAsItIsIsSaid) {
  struct Row {
    const char* env;
    unsigned hardware;
    std::string line;
  };
  const std::string none = "' is no number of threads above 0; the upscalers use ";
  const std::string processors = " threads, the processor's count (at most 8)\n";
  const Row rows[] = {
      {"100000", 4, "VARDOKE_UPSCALE_THREADS=100000 is more than 8; the upscalers use 8 threads\n"},
      {" +12 ", 4, "VARDOKE_UPSCALE_THREADS=12 is more than 8; the upscalers use 8 threads\n"},
      {"0", 4, "VARDOKE_UPSCALE_THREADS='0" + none + "4" + processors},
      {"-3", 16, "VARDOKE_UPSCALE_THREADS='-3" + none + "8" + processors},
      {"abc", 1, "VARDOKE_UPSCALE_THREADS='abc" + none + "1 thread, the processor's count (at most 8)\n"},
      {"-100000", 0, "VARDOKE_UPSCALE_THREADS='-100000" + none + "1 thread, the processor's count (at most 8)\n"},
      {"\x1b[2J", 2, "VARDOKE_UPSCALE_THREADS='\\x1B[2J" + none + "2" + processors},
      {"4x", 3, "VARDOKE_UPSCALE_THREADS='4x" + none + "3" + processors},
      {"1e3", 2, "VARDOKE_UPSCALE_THREADS='1e3" + none + "2" + processors},
      {"99999999999999999999", 2, "VARDOKE_UPSCALE_THREADS='99999999999999999999" + none + "2" + processors},
      {"8", 4, ""},
      {"1", 4, ""},
      {" 4", 2, ""},
      {"+4", 2, ""},
      {"", 4, ""},
      {nullptr, 4, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(upscale_thread_note(row.env, row.hardware), row.line) << (row.env ? row.env : "(unset)");
  }
}

TEST(RowSlice, SlicesCoverRowsInOrder) {
  // 33 rows on 4 threads give 9, 8, 8, 8, with the first slice taking the extra row.
  EXPECT_EQ(row_slice(33, 4, 0), std::make_pair(0, 9));
  EXPECT_EQ(row_slice(33, 4, 1), std::make_pair(9, 17));
  EXPECT_EQ(row_slice(33, 4, 2), std::make_pair(17, 25));
  EXPECT_EQ(row_slice(33, 4, 3), std::make_pair(25, 33));
  for (int rows : {1, 7, 32, 100, 201}) {
    for (int threads : {1, 2, 3, 8, 12}) {
      int next = 0;
      for (int i = 0; i < threads; ++i) {
        const auto [first, end] = row_slice(rows, threads, i);
        EXPECT_EQ(first, next);
        EXPECT_GE(end, first);
        next = end;
      }
      // Slices are contiguous and cover every row, even when the threads outnumber the rows and
      // some slices are empty.
      EXPECT_EQ(next, rows);
    }
  }
}

TEST(UpscalePool, ThirtyThreeRowsOnFourThreads) {
  UpscalePool pool(4);
  Recorder rec;
  const RowFn fn = rec.fn();
  pool.run(33, fn);
  EXPECT_EQ(rec.sorted(), (Ranges{{0, 9}, {9, 17}, {17, 25}, {25, 33}}));
  // The first slice ran on the calling thread.
  for (std::size_t i = 0; i < rec.ranges.size(); ++i) {
    // Only the slice starting at row 0 ran on the caller.
    EXPECT_EQ(rec.threads[i] == std::this_thread::get_id(), rec.ranges[i].first == 0);
  }
}

TEST(UpscalePool, ThirtyTwoRowsOnEightThreads) {
  UpscalePool pool(8);
  Recorder rec;
  const RowFn fn = rec.fn();
  pool.run(32, fn);
  Ranges expected;
  // 32 rows on 8 threads give four rows each.
  for (int i = 0; i < 8; ++i) expected.emplace_back(4 * i, 4 * i + 4);
  EXPECT_EQ(rec.sorted(), expected);
}

TEST(UpscalePool, ShortJobsRunInlineAsOneCall) {
  UpscalePool pool(8);
  Recorder rec;
  const RowFn fn = rec.fn();
  // Unlike the 32 rows above, 31 rows on eight threads stay in one call on the caller.
  pool.run(31, fn);
  ASSERT_EQ(rec.ranges, (Ranges{{0, 31}}));
  EXPECT_EQ(rec.threads[0], std::this_thread::get_id());
}

TEST(UpscalePool, NoRowsNoCalls) {
  UpscalePool pool(4);
  Recorder rec;
  const RowFn fn = rec.fn();
  pool.run(0, fn);
  // A negative count behaves like zero.
  pool.run(-5, fn);
  EXPECT_TRUE(rec.ranges.empty());
}

TEST(UpscalePool, OneThreadRunsInline) {
  UpscalePool pool(1);
  EXPECT_EQ(pool.threads(), 1);
  Recorder rec;
  const RowFn fn = rec.fn();
  // With one thread, even 1000 rows make one call.
  pool.run(1000, fn);
  EXPECT_EQ(rec.ranges, (Ranges{{0, 1000}}));
}

TEST(UpscalePool, MoreThreadsThanRowsSkipsEmptySlices) {
  UpscalePool pool(40);
  Recorder rec;
  const RowFn fn = rec.fn();
  pool.run(33, fn);
  const Ranges r = rec.sorted();
  ASSERT_EQ(r.size(), 33u);
  // With 40 threads and 33 rows, each row is its own slice and the empty slices make no calls.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], std::make_pair(i, i + 1));
}

TEST(UpscalePool, ManyJobsInARowAndPromptShutdown) {
  // Each job must see every row exactly once, and destroying a pool with idle workers returns.
  UpscalePool pool(6);
  // The counts need no atomics: each job's slices are disjoint, and the next job starts only after
  // run returns.
  std::vector<int> hits(500);
  for (int job = 0; job < 200; ++job) {
    pool.run(500, [&](int first, int end) {
      for (int i = first; i < end; ++i) ++hits[static_cast<std::size_t>(i)];
    });
  }
  for (int h : hits) EXPECT_EQ(h, 200);
}

TEST(ParallelFor, DisabledRunsInlineWithoutThePool) {
  const bool before = parallel_rows_enabled.load();
  const bool existed = upscale_pool_exists();
  parallel_rows_enabled = false;
  Recorder rec;
  const RowFn fn = rec.fn();
  std::thread other([&] { parallel_for(500, fn); });
  other.join();
  parallel_for(0, fn);
  parallel_rows_enabled = before;
  ASSERT_EQ(rec.ranges, (Ranges{{0, 500}}));
  // The disabled path never makes the shared pool.
  EXPECT_EQ(upscale_pool_exists(), existed);
}

TEST(ParallelFor, SharedPoolTakesTheThreadCountItWasGiven) {
  testkit::expect_in_fresh_process([] {
    if (upscale_pool_exists()) return std::string("the shared pool exists before its first use\n");
    std::string wrong;
    if (!set_upscale_pool_threads(3)) wrong += "the thread count was refused before the pool existed\n";
    Recorder rec;
    const RowFn fn = rec.fn();
    parallel_for(33, fn);
    if (!upscale_pool_exists()) wrong += "parallel_for made no shared pool\n";
    if (upscale_pool().threads() != 3) wrong += "threads " + std::to_string(upscale_pool().threads()) + ", not 3\n";
    // 33 rows on three threads give three slices of 11.
    if (rec.sorted() != Ranges{{0, 11}, {11, 22}, {22, 33}}) wrong += "the 33 rows were not cut in three slices\n";
    // Once made, the shared pool keeps its threads.
    if (set_upscale_pool_threads(5)) wrong += "a thread count was taken after the pool existed\n";
    if (upscale_pool().threads() != 3) wrong += "the pool changed its thread count\n";
    return wrong;
  });
}

}  // namespace
}  // namespace vardoke::enhance
