// A boss tick in a widescreen HD window under SDL's dummy driver (software renderer): the synthetic
// game's level-2 arena drawn into the 4x canvas (draw_tick) and presented widened with margin 77
// (present_wide_hd), the player walking one column a tick, after a first tick that upscales
// the arena and its wide background whole. Part of bench_present:
//
//   SDL_VIDEODRIVER=dummy build/bin/bench_present --benchmark_filter=Boss

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "formats/archive_set.h"
#include "presentation/boss/boss_ops.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/exe_dir.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace {

using namespace vardoke;
namespace pr = presentation;

void BM_BossWideTick(benchmark::State& state) {
  const std::string profile = state.range(0) == 0 ? "xbrz" : "eagle";
  testkit::TempDir dir;
  const auto folder = testkit::write_synthetic_game(dir.path() / "game");
  pr::BossAssets assets;
  if (!pr::load_boss_assets(formats::open_archive_set(folder), 2, assets)) {
    state.SkipWithError("the synthetic arena did not load");
    return;
  }
  setenv("VARDOKE_WS_FORCE_MARGIN", "77", 1);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 2560, 1080, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  {
    pr::LevelSurface surface(window, renderer, true, 4, profile, "FreckleFace-Regular.ttf", 1280, 800, pr::exe_dir());
    systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
    const std::int32_t victory_frame = 0;
    const pr::BossOps ops = pr::make_boss_ops(fight, assets, victory_frame, false);
    pr::BossView view(surface, assets, fight, nullptr);
    view.apply_logical_size("widescreen");
    // The first tick upscales the arena and its wide background whole; the steady ticks are measured.
    view.render(ops.draw_tick);
    static_cast<void>(view.present_wide_hd(true, true));
    std::int32_t step = 0;
    for (auto _ : state) {
      fight.player.x = 40 + step % 200;
      step += 1;
      view.render(ops.draw_tick);
      if (!view.present_wide_hd(true, true)) {
        state.SkipWithError("no wide path");
        break;
      }
    }
    state.counters["margin"] = view.wide.margin;
  }
  unsetenv("VARDOKE_WS_FORCE_MARGIN");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_BossWideTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
