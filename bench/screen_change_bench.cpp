// Screen changes as a player meets them: the game itself (`vardoke --play`) under SDL's dummy video
// driver, paced as it paces a window, replaying the scenario walks over a screen edge, into a cave and
// out, and into a secret area and out, at scale 4 in 4:3 and in widescreen (a 1680x720 window) on two
// upscale threads. Each run is a fresh process, so nothing a run made is at hand for the next.
// Reported from the gap trace: worst_ms, the longest wait between two presented pictures from the
// level's first frame on, the present it ended at, and the number of presents (a run takes the
// replay's real time, so one run per case):
//
//   build/bin/bench_screen_changes [--benchmark_filter=widescreen]
//
// VARDOKE_BENCH_BIN names another build's vardoke to measure (a before-and-after comparison).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace {

using namespace vardoke;

struct Replay {
  const char* name;
  const char* start_screen;
};
const Replay kReplays[] = {{"walk_jump_edge", "0"}, {"cave_power_ups", "7"}, {"secret_area", "5"}};

struct Gaps {
  double worst_ms = 0;
  unsigned long worst_present = 0;
  unsigned long presents = 0;
};

// The gap-trace lines of a run: "gap-trace: level frames from present N" marks the level's first
// frame; "gap-trace: present P gap G ms ..." follows every present. The wait for the first level
// frame itself is the loading screen's.
Gaps read_gaps(const std::string& err) {
  Gaps g;
  unsigned long first = 0;
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned long n = 0;
    double ms = 0;
    if (std::sscanf(line.c_str(), "gap-trace: level frames from present %lu", &n) == 1) {
      first = n;
    } else if (std::sscanf(line.c_str(), "gap-trace: present %lu gap %lf ms", &n, &ms) == 2) {
      g.presents = n;
      if (first != 0 && n > first && ms > g.worst_ms) g = {ms, n, n};
    }
  }
  if (first != 0 && g.presents >= first) g.presents -= first - 1;
  return g;
}

void BM_ScreenChangeGaps(benchmark::State& state) {
  const bool wide = state.range(0) != 0;
  const Replay& replay = kReplays[state.range(1)];
  static testkit::TempDir home;
  std::vector<std::string> args = {"--game-dir", testkit::shared_synthetic_game().string(), "--play", "--level", "1",
                                   "--no-config", "--music-device", "opl", "--enhanced", "--render-scale", "4",
                                   "--start-screen", replay.start_screen, "--replay",
                                   std::string(VARDOKE_SCENARIO_DIR) + "/" + replay.name + ".replay.jsonl"};
  if (wide) {
    for (const char* a : {"--aspect", "widescreen", "--window", "1680x720"}) args.emplace_back(a);
  }
  const std::vector<std::pair<std::string, std::string>> env = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"VARDOKE_NO_GUI", "1"},
      {"VARDOKE_UPSCALE_THREADS", "2"}, {"VARDOKE_GAP_TRACE", "0.001"}, {"HOME", home.path().string()},
      {"XDG_CONFIG_HOME", (home.path() / "config").string()}, {"XDG_CACHE_HOME", (home.path() / "cache").string()}};
  Gaps gaps;
  for (auto _ : state) {
    const char* other = std::getenv("VARDOKE_BENCH_BIN");
    const testkit::ProgramResult run = testkit::run_program(other != nullptr ? other : VARDOKE_BIN, args, env);
    if (run.exit_code != 0) {
      state.SkipWithError(("the run ended with " + std::to_string(run.exit_code)).c_str());
      return;
    }
    gaps = read_gaps(run.err);
  }
  state.counters["worst_ms"] = gaps.worst_ms;
  state.counters["at_present"] = static_cast<double>(gaps.worst_present);
  state.counters["presents"] = static_cast<double>(gaps.presents);
}
BENCHMARK(BM_ScreenChangeGaps)
    ->ArgNames({"widescreen", "replay"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
