// Milliseconds per frame of every scaler at each of its factors, on a 320×200 frame and a 560×200
// wide canvas, on one thread and on all of the pool's threads; each beside a plain nearest
// enlargement to the same output size, the cost of just writing the output. Then the entry point
// upscale_rgba for every profile at scales 2 to 6 on a 320×200 frame, the HD cache's hit path, and
// an incremental frame in which one 16×16 sprite moves. Every scaler runs into an output it reuses,
// as the per-frame paths do; the first run, which grows the storage, is not timed.
//
// The summary gives each scaler's ratio to the nearest floor of the same output size, the speed-up of
// the pool's threads over one thread (run once with VARDOKE_UPSCALE_THREADS=2 and once with 8), the
// nanoseconds per output pixel, and xBRZ beside the Debian xbrzscale tool: its scaling core on a
// 320×200 frame, one thread, measured on the machine the figures below were recorded on (the tool's
// table set-up excluded): 4 ms at x2, 8.5 ms at x4, 16 ms at x6.
//
//   build/bin/bench_upscale [--benchmark_filter=...]   (VARDOKE_UPSCALE_THREADS sets "all threads")
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "enhance/eagle.h"
#include "enhance/hd_asset_cache.h"
#include "enhance/hd_profile_ids.h"
#include "enhance/incremental_upscaler.h"
#include "enhance/mmpx.h"
#include "enhance/nearest_scale.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale.h"
#include "enhance/upscale_pool.h"
#include "enhance/xbrz.h"
#include "support/test_pictures.h"

namespace {

using namespace vardoke;
using Image = std::vector<std::uint8_t>;
// Writes into the given output, whose storage the next run reuses (as the per-frame paths do).
using ScaleFn = std::function<void(const Image&, int, int, Image&)>;

struct Scaler {
  std::string name;
  int factor;
  ScaleFn run;
};

ScaleFn twice(void (*fn)(const Image&, int, int, Image&)) {
  return [fn](const Image& p, int w, int h, Image& out) {
    thread_local Image mid;
    fn(p, w, h, mid);
    fn(mid, 2 * w, 2 * h, out);
  };
}

std::vector<Scaler> scalers() {
  std::vector<Scaler> s;
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"nearest", f, [f](const Image& p, int w, int h, Image& o) { enhance::nearest_scale_into(p, w, h, f, o); }});
  }
  s.push_back({"scale2x", 2, enhance::scale2x_into});
  s.push_back({"scale3x", 3, enhance::scale3x_into});
  s.push_back({"scale2x twice", 4, twice(enhance::scale2x_into)});
  s.push_back({"eagle", 2, enhance::eagle_2x_into});
  s.push_back({"eagle twice", 4, twice(enhance::eagle_2x_into)});
  s.push_back({"mmpx", 2, enhance::mmpx_2x_into});
  s.push_back({"mmpx twice", 4, twice(enhance::mmpx_2x_into)});
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"omniscale", f, [f](const Image& p, int w, int h, Image& o) { enhance::omniscale_into(p, w, h, f, o); }});
  }
  for (int f = 2; f <= 6; ++f) {
    s.push_back({"xbrz", f, [f](const Image& p, int w, int h, Image& o) { enhance::xbrz_scale_into(p, w, h, f, o); }});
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
std::map<std::string, double> g_named_ms;  // every other benchmark by name

double unit_to_ms(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return 1e-6;
    case benchmark::kMicrosecond:
      return 1e-3;
    case benchmark::kSecond:
      return 1e3;
    default:
      return 1.0;
  }
}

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
      // With repetitions the median, which follows the repetitions, is the figure kept.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      if (median) {
        name = run.run_name.str();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
          name.resize(name.size() - suffix.size());
        }
      }
      const auto it = g_keys.find(name);
      if (it == g_keys.end()) {
        g_named_ms[name] = run.GetAdjustedRealTime() * unit_to_ms(run.time_unit);
        continue;
      }
      g_ms[it->second] = run.GetAdjustedRealTime();  // the time unit is milliseconds
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Recorded once, not measured by this run: the Debian xbrzscale tool's scaling core on a 320x200
// frame, one thread, on the machine where this benchmark was first written (table set-up excluded).
double xbrzscale_recorded_ms(int factor) {
  switch (factor) {
    case 2: return 4.0;
    case 4: return 8.5;
    case 6: return 16.0;
    default: return 0.0;
  }
}

void print_summary() {
  std::printf("\n%-6s %-8s %-14s %-3s %10s %10s %7s %9s %8s\n", "frame", "threads", "scaler", "x", "ms/frame",
              "floor ms", "ratio", "speed-up", "ns/px");
  for (const auto& [key, ms] : g_ms) {
    if (key.scaler == "nearest") continue;
    const auto floor = g_ms.find(Key{key.picture, key.threads, "nearest", key.factor});
    const double floor_ms = floor == g_ms.end() ? 0.0 : floor->second;
    const auto serial = g_ms.find(Key{key.picture, 1, key.scaler, key.factor});
    const double speed_up = serial == g_ms.end() || ms <= 0 ? 0.0 : serial->second / ms;
    const double pixels = std::stod(key.picture) * 200.0 * key.factor * key.factor;
    std::printf("%-6s %-8d %-14s %-3d %10.3f %10.3f %7.1f %9.2f %8.2f\n", key.picture.c_str(), key.threads,
                key.scaler.c_str(), key.factor, ms, floor_ms, floor_ms > 0 ? ms / floor_ms : 0.0, speed_up,
                ms * 1e6 / pixels);
  }
  std::printf("\nxbrz beside xbrzscale (320x200, one thread): ours ms (this run), xbrzscale ms (recorded figure, "
              "not this run: its core measured once on the machine this benchmark was written on), ratio; x6 per "
              "pixel against x4\n");
  for (int f : {2, 4, 6}) {
    const auto ours = g_ms.find(Key{"320", 1, "xbrz", f});
    if (ours == g_ms.end()) continue;
    const double theirs = xbrzscale_recorded_ms(f);
    std::printf("  x%d %8.3f %8.3f %6.2f\n", f, ours->second, theirs, ours->second / theirs);
  }
  const auto x4 = g_ms.find(Key{"320", 1, "xbrz", 4});
  const auto x6 = g_ms.find(Key{"320", 1, "xbrz", 6});
  if (x4 != g_ms.end() && x6 != g_ms.end() && x4->second > 0) {
    std::printf("  x6 per output pixel is %.2f times x4's\n", (x6->second / 36.0) / (x4->second / 16.0));
  }
}

double named_ms(const std::string& name) {
  const auto it = g_named_ms.find(name);
  return it == g_named_ms.end() ? 0.0 : it->second;
}

void print_entry_point_summary() {
  if (g_named_ms.empty()) return;
  std::printf("\nupscale_rgba, 320x200, pool threads: ms per call\n%-10s", "profile");
  for (int s = 2; s <= 6; ++s) std::printf(" %9s%d", "x", s);
  std::printf("\n");
  for (const std::string& id : enhance::hd_profile_ids()) {
    std::printf("%-10s", id.c_str());
    for (int s = 2; s <= 6; ++s) std::printf(" %10.3f", named_ms("upscale_rgba/" + id + "/x" + std::to_string(s)));
    std::printf("\n");
  }
  std::printf("\none moving 16x16 sprite on 320x200: ms per frame\n%-10s %-3s %11s %11s %7s\n", "profile", "x",
              "incremental", "whole", "ratio");
  for (const std::string& id : enhance::hd_profile_ids()) {
    for (int s : {2, 4}) {
      const double inc = named_ms("incremental/" + id + "/x" + std::to_string(s));
      const double whole = named_ms("upscale_rgba/" + id + "/x" + std::to_string(s));
      if (inc <= 0) continue;
      std::printf("%-10s %-3d %11.3f %11.3f %7.1f\n", id.c_str(), s, inc, whole, inc > 0 ? whole / inc : 0.0);
    }
  }
  for (const auto& [name, ms] : g_named_ms) {
    if (name.rfind("hd_cache/", 0) == 0) std::printf("%-36s %12.6f ms\n", name.c_str(), ms);
  }
}

// A 16×16 sprite with an outline and two flat colours, the kind of change a moving actor makes.
testkit::RgbaPicture moving_sprite() {
  testkit::RgbaPicture s{std::vector<std::uint8_t>(16 * 16 * 4), 16, 16};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int dx = x - 8, dy = y - 8;
      const int d2 = dx * dx + dy * dy;
      std::uint32_t w = 0;
      if (d2 < 40) w = testkit::rgba_word(230, 200, 40);
      if (d2 < 40 && y > 9) w = testkit::rgba_word(180, 60, 30);
      if (d2 >= 40 && d2 < 60) w = testkit::rgba_word(20, 20, 20);
      for (int c = 0; c < 4; ++c) s.rgba[(static_cast<std::size_t>(y) * 16 + x) * 4 + c] = static_cast<std::uint8_t>(w >> (8 * c));
    }
  }
  return s;
}

// Copies the opaque sprite pixels onto the frame at (x, y).
void draw_sprite(std::vector<std::uint8_t>& frame, int width, const testkit::RgbaPicture& sprite, int x, int y) {
  for (int r = 0; r < sprite.height; ++r) {
    for (int c = 0; c < sprite.width; ++c) {
      const std::uint8_t* p = sprite.rgba.data() + (static_cast<std::size_t>(r) * sprite.width + c) * 4;
      if (p[3] == 0) continue;
      std::copy(p, p + 4, frame.data() + (static_cast<std::size_t>(y + r) * width + (x + c)) * 4);
    }
  }
}

void register_entry_point_benchmarks(const testkit::RgbaPicture& frame) {
  const testkit::RgbaPicture* f = &frame;
  for (const std::string& id : enhance::hd_profile_ids()) {
    for (int s = 2; s <= 6; ++s) {
      benchmark::RegisterBenchmark(("upscale_rgba/" + id + "/x" + std::to_string(s)).c_str(),
                                   [f, id, s](benchmark::State& state) {
                                     Image out;
                                     enhance::upscale_rgba_into(f->rgba, f->width, f->height, s, id, out);
                                     for (auto _ : state) {
                                       enhance::upscale_rgba_into(f->rgba, f->width, f->height, s, id, out);
                                       benchmark::DoNotOptimize(out.data());
                                     }
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }

  // The hit path: a background frame looked up by its key, and a sprite whose key is computed first.
  benchmark::RegisterBenchmark("hd_cache/hit/frame320x200", [f](benchmark::State& state) {
    enhance::HdAssetCache cache;
    const std::uint64_t key = enhance::hd_cache_key(f->rgba, f->width, f->height, 4, "xbrz", true);
    cache.get(key, f->rgba, f->width, f->height, 4, "xbrz", true);
    for (auto _ : state) benchmark::DoNotOptimize(&cache.get(key, f->rgba, f->width, f->height, 4, "xbrz", true));
  })->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("hd_cache/hit/sprite16x16_with_key", [](benchmark::State& state) {
    const testkit::RgbaPicture sprite = moving_sprite();
    enhance::HdAssetCache cache;
    for (int i = 0; i < 300; ++i) {  // a level's worth of other entries
      Image other = sprite.rgba;
      other[0] = static_cast<std::uint8_t>(i);
      other[1] = static_cast<std::uint8_t>(i >> 8);
      cache.images[enhance::hd_cache_key(other, 16, 16, 4, "xbrz", true)] = enhance::HdImage{};
    }
    cache.get(enhance::hd_cache_key(sprite.rgba, 16, 16, 4, "xbrz", true), sprite.rgba, 16, 16, 4, "xbrz", true);
    for (auto _ : state) {
      const std::uint64_t key = enhance::hd_cache_key(sprite.rgba, 16, 16, 4, "xbrz", true);
      benchmark::DoNotOptimize(&cache.get(key, sprite.rgba, 16, 16, 4, "xbrz", true));
    }
  })->Unit(benchmark::kNanosecond);

  // One sprite walking across the frame, 3 pixels per frame, redrawn over the background.
  for (const std::string& id : enhance::hd_profile_ids()) {
    for (int s : {2, 4}) {
      benchmark::RegisterBenchmark(("incremental/" + id + "/x" + std::to_string(s)).c_str(),
                                   [f, id, s](benchmark::State& state) {
                                     const testkit::RgbaPicture sprite = moving_sprite();
                                     Image canvas = f->rgba;
                                     enhance::IncrementalUpscaler inc;
                                     inc.upscale_frame(canvas, f->width, s, id);
                                     int x = 0;
                                     const int y = 120;
                                     for (auto _ : state) {
                                       for (int r = 0; r < 16; ++r) {  // restore the background under the old place
                                         const std::size_t at = (static_cast<std::size_t>(y + r) * f->width + x) * 4;
                                         std::copy(f->rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                                   f->rgba.begin() + static_cast<std::ptrdiff_t>(at + 16 * 4),
                                                   canvas.begin() + static_cast<std::ptrdiff_t>(at));
                                       }
                                       x = (x + 3) % (f->width - 16);
                                       draw_sprite(canvas, f->width, sprite, x, y);
                                       benchmark::DoNotOptimize(inc.upscale_frame(canvas, f->width, s, id).data());
                                     }
                                     state.counters["partial"] = static_cast<double>(inc.partial_frames());
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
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
  enhance::set_upscale_pool_threads(
      enhance::upscale_thread_count(std::getenv("VARDOKE_UPSCALE_THREADS"), std::thread::hardware_concurrency()));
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
          Image out;
          s.run(p->rgba, p->width, p->height, out);  // grows the output and the working storage first
          for (auto _ : state) {
            s.run(p->rgba, p->width, p->height, out);
            benchmark::DoNotOptimize(out.data());
          }
          enhance::parallel_rows_enabled = true;
        })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }

  register_entry_point_benchmarks(pictures[0].picture);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary();
  print_entry_point_summary();
  return 0;
}
