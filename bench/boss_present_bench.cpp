// A boss tick in a widescreen HD window under SDL's dummy driver (software renderer): the synthetic
// game's level-2 arena presented widened with margin 77 at scale 4 (present_wide_hd, which draws the
// fight's sprites over the upscaled wide background where they changed and uploads only that), the
// player walking one column a tick, after a first tick that builds the wide background. The
// counters split a tick: the renderer's present (where the software renderer clears the window and
// copies the wide texture into it), the texture upload, the sprites and the presenter's own rest.
// Part of bench_present:
//
//   SDL_VIDEODRIVER=dummy build/bin/bench_present --benchmark_filter=Boss

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "formats/archive_set.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/frame_stats.h"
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
  // A 21:9 window (the margin 77 it would choose anyway; the renderer scales the picture by 1.35)
  // or one exactly the size of the widened picture (copied without scaling).
  const bool scaled = state.range(1) == 0;
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, scaled ? 2560 : 1896, scaled ? 1080 : 800, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  {
    pr::LevelSurface surface(window, renderer, true, 4, profile, "FreckleFace-Regular.ttf", 1280, 800, pr::exe_dir());
    systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
    const std::int32_t victory_frame = 0;
    const pr::BossOps ops = pr::make_boss_ops(fight, assets, victory_frame, false);
    pr::FrameStats stats;
    stats.enable(true);
    pr::BossViewDeps deps;
    deps.assets = &assets;
    deps.fight = &fight;
    deps.stats = &stats;
    deps.draw = ops.draw_actors;
    pr::BossView view(surface, deps);
    view.apply_logical_size("widescreen");
    if (!view.wide_path_taken()) {
      state.SkipWithError("no wide path");
    } else {
      // The first tick builds the wide background and the whole canvas; the steady ticks are measured.
      view.presenter.present_wide_hd(ops.draw_actors, true, true);
      stats.reset();
      std::int32_t step = 0;
      for (auto _ : state) {
        fight.player.x = 40 + step % 200;
        step += 1;
        view.presenter.present_wide_hd(ops.draw_actors, true, true);
      }
      // Where a tick goes: the renderer's present (with the dummy driver's software renderer, the
      // scaled copy of the wide texture to the window happens there), the texture upload, the
      // sprites, and the rest of the presenter's own work.
      const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
      const double present = stats.swap_ms / n;
      const double upload = stats.upload_ms / n;
      const double draw = stats.fg_ms / n;
      state.counters["present_ms"] = present;
      state.counters["upload_ms"] = upload;
      state.counters["draw_ms"] = draw;
      state.counters["own_ms"] = stats.present_ms / n - present - upload - draw;
    }
    state.counters["margin"] = view.wide.margin;
  }
  unsetenv("VARDOKE_WS_FORCE_MARGIN");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
// Arguments: the profile (0 xbrz, 1 eagle), the window (0 scaled, 1 unscaled).
BENCHMARK(BM_BossWideTick)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace
