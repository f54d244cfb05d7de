// Presenting an HD level frame under SDL's dummy driver (software renderer) at scale 4 with the
// background cached and the sprites warmed: the tick's composition plus the dirty upload with one and
// eight moving 16x16 sprites (and with dirty uploads off), one smooth sub-frame (with its p99), and
// the 2560x1440 HD overlay pass, skipped and redrawn; in widescreen (margin 77) the steady frame with
// one and eight moving sprites and a panorama miss (the hitch the warm job hides). Two upscale threads.
//
//   SDL_VIDEODRIVER=dummy build/bin/bench_present [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/tick_ms.h"
#include "enhance/upscale_pool.h"
#include "presentation/level/level_table.h"
#include "presentation/render/background_cache.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/render/render_switches.h"
#include "presentation/display/widescreen/widescreen_presenter.h"

namespace {

using namespace vardoke;
namespace pr = presentation;

constexpr int kScale = 4;

formats::Sprite solid_sprite(int index) {
    formats::Sprite s;
  s.width = 16;
  s.height = 16;
  s.kind = formats::kSpriteColour;
  s.data.assign(16u * 16u / 8u * 5u, 0);
  for (int plane = 0; plane < 5; ++plane) {
    // Planes 0-3 hold the index bits, plane 4 the mask.
    if (plane == 4 || ((index >> plane) & 1) != 0) std::fill(s.data.begin() + plane * 32, s.data.begin() + plane * 32 + 32, 0xFF);
  }
  return s;
}

struct Scene {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<pr::LevelSurface> surface;
  pr::Loaded level;
  pr::FrameBuffer frame{pr::kNativeWidth * kScale, pr::kNativeHeight * kScale};
  std::string aspect = "keep";
  std::unique_ptr<pr::WidescreenPresenter> widescreen;
  pr::FramePresenter presenter;
  pr::LevelFrameDriver driver;

  Scene(int width, int height) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    surface = std::make_unique<pr::LevelSurface>(window, renderer, true, kScale, "eagle", "FreckleFace-Regular.ttf",
                                                 1280, 800, pr::exe_dir());
    level.row = *pr::find_level_row(1);
    level.state.level = 1;
    level.assets.palette.assign(16, formats::Rgb{40, 90, 160});
    level.assets.palette[5] = {250, 200, 10};
    level.assets.fill_colour = 0;
    level.assets.sprites.assign(8, solid_sprite(5));
    pr::WidescreenShellCtx shell;
    shell.surface = surface.get();
    shell.aspect = &aspect;
    shell.overlay_key = [] { return std::uint64_t{1}; };  // no banners: the HUD texts alone key the overlay
    widescreen = std::make_unique<pr::WidescreenPresenter>(std::move(shell));
    presenter.widescreen = widescreen.get();
    presenter.surface = surface.get();
    presenter.assets = &level.assets;
    presenter.state = &level.state;
    presenter.font = &level.font;
    presenter.hd_cache = &level.hd_cache;
    driver.level = &level;
    driver.surface = surface.get();
    driver.frame = &frame;
    driver.presenter = &presenter;
    driver.scale = kScale;
    driver.options.unthrottled = true;  // the sub-frames never wait
  }
  ~Scene() {
    widescreen.reset();
    surface.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }

  void place_sprites(int count) {
    level.state.entities.clear();
    for (int i = 0; i < count; ++i) {
      core::Entity e;
      e.type = 3;
      e.frame = 1;
      e.x = 20 + 35 * i;
      e.y = 60 + 10 * i;
      level.state.entities.push_back(e);
    }
  }
  void move_sprites(int step) {
    for (core::Entity& e : level.state.entities) {
      e.prev.x = e.x;
      e.x = 20 + (e.x + step) % 260;
    }
  }
  std::uint64_t key() const { return pr::background_cache_key(level.state, level.assets, kScale, surface->hd_profile); }
};

// compose_tick + present_dirty; arguments: moving sprites, dirty uploads on (1) or off (0).
void BM_HdFrameDirty(benchmark::State& state) {
  pr::render_switches.dirty = state.range(1) != 0;
  Scene scene(1280, 800);
  scene.place_sprites(static_cast<int>(state.range(0)));
  scene.driver.compose_tick({});  // the background upscale and the sprite warm-up happen here
  scene.presenter.present_dirty(scene.frame, scene.driver.draw_log, scene.key());
  int step = 0;
  for (auto _ : state) {
    scene.move_sprites(++step % 3 + 1);
    scene.driver.compose_tick({});
    scene.presenter.present_dirty(scene.frame, scene.driver.draw_log, scene.key());
  }
  pr::render_switches.dirty = true;
}
BENCHMARK(BM_HdFrameDirty)->Args({1, 1})->Args({8, 1})->Args({1, 0})->Args({8, 0})->Unit(benchmark::kMillisecond);

// One smooth tick of one sub-frame; the counter p99_ms is the slowest 1% of them.
void BM_Subframe(benchmark::State& state) {
  Scene scene(1280, 800);
  scene.place_sprites(8);
  scene.driver.options.smooth_motion = true;
  scene.driver.pacer = {false, 1, core::kTickMs, 0, true};
  scene.driver.compose_tick({});
  scene.driver.render_tick({0, false}, {}, false, 0);
  std::vector<double> ms;
  int step = 0;
  for (auto _ : state) {
    scene.move_sprites(++step % 3 + 1);
    const auto t0 = std::chrono::steady_clock::now();
    scene.driver.render_tick({0, false}, {}, false, step);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_Subframe)->Unit(benchmark::kMillisecond);

// The overlay at 2560x1440 with a HUD's worth of rows: argument 1 keeps the key (skipped), 0 redraws.
void BM_Overlay2560(benchmark::State& state) {
  Scene scene(2560, 1440);
  pr::HdOverlay& overlay = scene.surface->overlay;
  const std::uint64_t key = state.range(0) != 0 ? 42 : 0;
  const auto frame = [&] {
    int w = 0;
    int h = 0;
    if (overlay.begin(scene.renderer, scene.surface->text, &w, &h, key)) {
      for (int y = 40; y < 140; ++y) std::memset(overlay.pixels.data() + static_cast<std::size_t>(y) * w * 4 + 400, 255, 4000);
    }
    overlay.end(scene.renderer, 1280, 800);
  };
  frame();  // the first frame makes the overlay's texture: not part of the measure
  for (auto _ : state) frame();
}
BENCHMARK(BM_Overlay2560)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Margin 77 (a 2560x1080 window) on screen 5 with both neighbours.
void make_wide(Scene& scene) {
  pr::render_switches.ws_force_margin = "77";
  pr::render_switches.ws_force_margin_set = true;
  scene.aspect = "widescreen";
  scene.level.state.screen = 5;
  pr::WidescreenShellCtx shell;
  shell.surface = scene.surface.get();
  shell.aspect = &scene.aspect;
  shell.state = &scene.level.state;
  shell.level = &scene.level;
  shell.hd_cache = &scene.level.hd_cache;
  shell.level_number = 1;
  shell.screen_count = 19;
  shell.render_neighbour = [](std::int32_t screen, pr::FrameBuffer& out, pr::LevelRenderAssets*,
                              const std::vector<pr::TileDraw>*, bool, bool) {
    out = pr::FrameBuffer();
    for (std::size_t i = 0; i < out.rgba.size(); ++i) out.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : screen * 30);
  };
  shell.overlay_key = [] { return std::uint64_t{1}; };
  scene.widescreen = std::make_unique<pr::WidescreenPresenter>(std::move(shell));
  scene.presenter.widescreen = scene.widescreen.get();
  scene.widescreen->rebuild_margins();
  pr::render_switches.ws_force_margin_set = false;
}

// present_fast on the steady path; argument: moving sprites. The counters split the frame into our
// part (repair, HUD, dirty upload, queued copies: compose_ms) and the renderer's present (present_ms),
// where the software renderer scales the 1896x800 texture onto the 2560x1080 window pixel by pixel.
void BM_WideSteady(benchmark::State& state) {
  Scene scene(2560, 1080);
  make_wide(scene);
  scene.place_sprites(static_cast<int>(state.range(0)));
  scene.widescreen->present_fast({}, true);  // the panorama miss and the sprite warm-up happen here
  int step = 0;
  double compose_ms = 0;
  double present_ms = 0;
  for (auto _ : state) {
    scene.move_sprites(++step % 3 + 1);
    const auto t0 = std::chrono::steady_clock::now();
    scene.widescreen->present_fast({}, false);
    const auto t1 = std::chrono::steady_clock::now();
    scene.widescreen->finish_present();
    const auto t2 = std::chrono::steady_clock::now();
    compose_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
    present_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["compose_ms"] = compose_ms / n;
  state.counters["present_ms"] = present_ms / n;
}
BENCHMARK(BM_WideSteady)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// A frame whose panorama is not cached: the native panorama built and upscaled whole.
void BM_WidePanoramaMiss(benchmark::State& state) {
  Scene scene(2560, 1080);
  make_wide(scene);
  scene.place_sprites(1);
  for (auto _ : state) {
    pr::clear_panorama_cache();
    scene.widescreen->present_fast({}, true);
  }
}
BENCHMARK(BM_WidePanoramaMiss)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* threads = std::getenv("VARDOKE_UPSCALE_THREADS");
  vardoke::enhance::set_upscale_pool_threads(
      vardoke::enhance::upscale_thread_count(threads != nullptr ? threads : "2", std::thread::hardware_concurrency()));
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
