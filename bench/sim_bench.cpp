// Headless ticks per second: a level of the synthetic game stepped through the game's frame step,
// the player walking back and forth and jumping.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_rng.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"

namespace {

using namespace vardoke;

struct BenchLevel {
  std::unique_ptr<presentation::Loaded> level;
  presentation::LevelFrame frame;
};

void start(BenchLevel& b, const std::filesystem::path& game, int internal_level) {
  core::reset_game_rng();
  b.level = std::make_unique<presentation::Loaded>();
  if (!presentation::load_level(game, *b.level, internal_level, 0)) std::abort();
  presentation::apply_level_start(*b.level, {});
  b.frame = presentation::LevelFrame{};
}

void BM_HeadlessTicks(benchmark::State& state) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const int internal_level = static_cast<int>(state.range(0));
  BenchLevel b;
  start(b, game, internal_level);
  const std::function<systems::TickInput()> sample = [&b]() {
    systems::TickInput in;
    in.right = (b.frame.frame / 80) % 2 == 0;
    in.left = !in.right;
    in.up = b.frame.frame % 23 == 0;
    in.attack = b.frame.frame % 17 == 0;
    return in;
  };
  for (auto _ : state) {
    const auto end = presentation::step_level_frame(b.frame, *b.level, sample);
    if (end != presentation::FrameEnd::Continue || !b.frame.running) {
      state.PauseTiming();
      start(b, game, internal_level);
      state.ResumeTiming();
    }
  }
  state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTicks)->Arg(1)->Arg(3)->Arg(5)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
