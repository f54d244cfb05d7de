// Milliseconds per frame of every scaler at each of its factors, on a 320×200 frame and a 560×200
// wide canvas, on one thread and on all of the pool's threads; each beside a plain nearest
// enlargement to the same output size, the cost of just writing the output.
//
//   build/bin/bench_upscale [--benchmark_filter=...]   (VARDOKE_UPSCALE_THREADS sets "all threads")
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "enhance/eagle.h"
#include "enhance/mmpx.h"
#include "enhance/nearest_scale.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale_pool.h"
#include "enhance/xbrz.h"
#include "support/test_pictures.h"

namespace {

using namespace vardoke;
using Image = std::vector<std::uint8_t>;
using ScaleFn = std::function<Image(const Image&, int, int)>;

struct Scaler {
  std::string name;
  int factor;
  ScaleFn run;
};

ScaleFn twice(Image (*fn)(const Image&, int, int)) {
  return [fn](const Image& p, int w, int h) { return fn(fn(p, w, h), 2 * w, 2 * h); };
}

std::vector<Scaler> scalers() {
  std::vector<Scaler> s;
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"nearest", f, [f](const Image& p, int w, int h) { return enhance::nearest_scale(p, w, h, f); }});
  }
  s.push_back({"scale2x", 2, enhance::scale2x});
  s.push_back({"scale3x", 3, enhance::scale3x});
  s.push_back({"scale2x twice", 4, twice(enhance::scale2x)});
  s.push_back({"eagle", 2, enhance::eagle_2x});
  s.push_back({"eagle twice", 4, twice(enhance::eagle_2x)});
  s.push_back({"mmpx", 2, enhance::mmpx_2x});
  s.push_back({"mmpx twice", 4, twice(enhance::mmpx_2x)});
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"omniscale", f, [f](const Image& p, int w, int h) { return enhance::omniscale(p, w, h, f); }});
  }
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"xbrz", f, [f](const Image& p, int w, int h) { return enhance::xbrz_scale_with(p, w, h, f); }});
  }
  return s;
}

struct Key {
  std::string picture;
  int threads;
  std::string scaler;
  int factor;
  bool operator<(const Key& o) const {
    return std::tie(picture, threads, scaler, factor) < std::tie(o.picture, o.threads, o.scaler, o.factor);
  }
};

std::map<Key, double> g_ms;  // milliseconds per frame, filled by the reporter
std::map<std::string, Key> g_keys;

// Prints as usual and keeps each result for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string name = run.benchmark_name();
      const std::string suffix = "/real_time";
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
      }
      const auto it = g_keys.find(name);
      if (it == g_keys.end() || run.run_type != Run::RT_Iteration) continue;
      g_ms[it->second] = run.GetAdjustedRealTime();  // the time unit is milliseconds
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void print_summary() {
  std::printf("\n%-6s %-8s %-14s %-3s %10s %10s %7s\n", "frame", "threads", "scaler", "x", "ms/frame", "floor ms",
              "ratio");
  for (const auto& [key, ms] : g_ms) {
    if (key.scaler == "nearest") continue;
    const auto floor = g_ms.find(Key{key.picture, key.threads, "nearest", key.factor});
    const double floor_ms = floor == g_ms.end() ? 0.0 : floor->second;
    std::printf("%-6s %-8d %-14s %-3d %10.3f %10.3f %7.1f\n", key.picture.c_str(), key.threads, key.scaler.c_str(),
                key.factor, ms, floor_ms, floor_ms > 0 ? ms / floor_ms : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct Picture {
    std::string name;
    testkit::RgbaPicture picture;
  };
  const std::vector<Picture> pictures = {{"320", testkit::synthetic_scene(320, 200)},
                                         {"560", testkit::synthetic_scene(560, 200)}};
  const int all_threads = enhance::upscale_pool().threads();
  std::vector<int> thread_modes = {1};
  if (all_threads > 1) thread_modes.push_back(all_threads);

  for (const Picture& pic : pictures) {
    for (int threads : thread_modes) {
      for (const Scaler& s : scalers()) {
        const std::string name = pic.name + "x200/" + s.name + "/x" + std::to_string(s.factor) +
                                 "/threads:" + std::to_string(threads);
        g_keys[name] = Key{pic.name, threads, s.name, s.factor};
        const testkit::RgbaPicture* p = &pic.picture;
        benchmark::RegisterBenchmark(name.c_str(), [p, s, threads](benchmark::State& state) {
          // One thread is the serial path the warm-up threads use; "all" is the shared pool.
          enhance::parallel_rows_enabled = threads > 1;
          for (auto _ : state) {
            Image out = s.run(p->rgba, p->width, p->height);
            benchmark::DoNotOptimize(out.data());
          }
          enhance::parallel_rows_enabled = true;
        })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary();
  return 0;
}
