// Headless ticks per second: a level of the synthetic game stepped through the game's frame step,
// the player walking back and forth and jumping.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_rng.h"
#include "prepare/game_archives.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"

namespace {

using namespace vardoke;

// Keeps the loaded level and its frame state together so that start can reset both at once.
struct BenchLevel {
  std::unique_ptr<presentation::Loaded> level;
  presentation::LevelFrame frame;
};

// Resets the game RNG before loading so every restart replays the same random sequence. A level
// that fails to load aborts the run, since there would be nothing to step; the frame state is
// zeroed last.
void start(BenchLevel& b, const std::filesystem::path& game, int internal_level) {
  core::reset_game_rng();
  b.level = std::make_unique<presentation::Loaded>();
  if (!presentation::load_level(game, prepare::open_game_archives(game), *b.level, internal_level, 0)) std::abort();
  presentation::apply_level_start(*b.level, {});
  b.frame = presentation::LevelFrame{};
}

void BM_HeadlessTicks(benchmark::State& state) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const int internal_level = static_cast<int>(state.range(0));
  BenchLevel b;
  start(b, game, internal_level);
  // Input is derived from the frame counter: right for 80 frames, then left for 80 (frame 85 gives
  // 85/80 = 1, odd, so left). It jumps every 23rd frame and attacks every 17th, and frame 0 does
  // both.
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
    // When the level ends or stops running, it is reloaded with the timer paused, so only the
    // stepping is measured.
    if (end != presentation::FrameEnd::Continue || !b.frame.running) {
      state.PauseTiming();
      start(b, game, internal_level);
      state.ResumeTiming();
    }
  }
  // kIsRate divides the iteration count by elapsed time, giving ticks per second.
  state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTicks)->Arg(1)->Arg(3)->Arg(5)->Arg(7);

// Boss ticks per second: the fight of an internal level stepped through the shared boss tick, the
// player walking back and forth, jumping and swinging; a fight that ends starts again.
void BM_BossTicks(benchmark::State& state) {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  const int level = static_cast<int>(state.range(0));
  presentation::BossAssets assets;
  if (!presentation::load_boss_assets(prepare::open_game_archives(game), level, assets)) std::abort();
  core::reset_game_rng();
  systems::BossFight fight = systems::make_boss_fight(level, 3, 0);
  presentation::BossTick tick;
  presentation::BossTickHooks hooks;
  // Direction flips every 60 ticks; attack is held on two of every five ticks (frames 0, 1, 5, 6,
  // and so on).
  hooks.live_input = [&tick]() {
    systems::BossInputs in;
    in.right = (tick.frame / 60) % 2 == 0;
    in.left = !in.right;
    in.jump = tick.frame % 23 == 0;
    in.attack = tick.frame % 5 < 2;
    return in;
  };
  for (auto _ : state) {
    presentation::step_boss_tick(tick, fight, assets, hooks);
    if (!tick.running) {
      state.PauseTiming();
      // The fight, the arena frame (copied back from arena_picture) and the tick state are all
      // rebuilt, so each new fight starts alike.
      fight = systems::make_boss_fight(level, 3, 0);
      assets.arena_frame = assets.arena_picture;
      tick = presentation::BossTick{};
      state.ResumeTiming();
    }
  }
  state.counters["boss_ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Internal levels 2, 4 and 6 are the ones measured for boss fights.
BENCHMARK(BM_BossTicks)->Arg(2)->Arg(4)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
