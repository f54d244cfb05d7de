// Screen-transition frames in widescreen HD under SDL's dummy driver (software renderer), scale 4,
// margin 77 (a 2560x1080 window): the HD fade (the old picture upscaled before the first frame, the
// new one progressively) and the panorama slide (only the strip columns under the window upscaled),
// for xbrz and omniscale. Reported: the first frame and the mean of the later ones. Part of
// bench_present (its main sets two upscale threads and the dummy driver):
//
//   SDL_VIDEODRIVER=dummy build/bin/bench_present --benchmark_filter='Fade|Panorama'
//
// worst_ms is the longest wait between two frames (the first counted from the call).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "presentation/level/level_table.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/transition/transition_panorama.h"
#include "presentation/display/transition/transition_wide.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/render/widescreen/panorama_cache.h"

namespace {

using namespace vardoke;
namespace pr = presentation;
using Clock = std::chrono::steady_clock;

constexpr int kScale = 4;
const char* const kProfiles[] = {"xbrz", "omniscale"};

// A picture with edges for the scalers to work on.
pr::FrameBuffer stripes(int width, std::uint8_t tint) {
  pr::FrameBuffer f(width, pr::kNativeHeight);
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
      p[0] = static_cast<std::uint8_t>(((x / 7 + y / 5) % 3) * 90 + tint);
      p[1] = static_cast<std::uint8_t>((y * 3) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x * y) >> 6) & 0xFF);
      p[3] = 255;
    }
  }
  return f;
}

struct Scene {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<pr::LevelSurface> surface;
  pr::Loaded level;
  std::string aspect = "widescreen";
  std::unique_ptr<pr::WidescreenPresenter> widescreen;
  bool running = true;
  std::vector<double> frame_ms;
  Clock::time_point last;

  explicit Scene(const char* profile) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, 2560, 1080, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    surface = std::make_unique<pr::LevelSurface>(window, renderer, true, kScale, profile, "FreckleFace-Regular.ttf",
                                                 1280, 800, pr::exe_dir());
    level.row = *pr::find_level_row(1);
    level.state.level = 1;
    level.state.screen = 6;
    pr::WidescreenShellCtx shell;
    shell.surface = surface.get();
    shell.aspect = &aspect;
    shell.state = &level.state;
    shell.level = &level;
    shell.hd_cache = &level.hd_cache;
    shell.level_number = 1;
    shell.screen_count = 19;
    shell.overlay_key = [] { return std::uint64_t{1}; };
    widescreen = std::make_unique<pr::WidescreenPresenter>(std::move(shell));
    widescreen->update_layout();
  }
  ~Scene() {
    widescreen.reset();
    surface.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }

  pr::TransitionShellCtx ctx() {
    pr::TransitionShellCtx c;
    c.window = window;
    c.running = &running;
    c.hd = true;
    c.scale = kScale;
    c.hd_profile = &surface->hd_profile;
    c.widescreen = widescreen.get();
    c.hd_cache = &level.hd_cache;
    c.state = &level.state;
    c.level = &level;
    c.screen_count = 19;
    c.unthrottled = true;
    c.render_screen = [](std::int32_t screen, pr::FrameBuffer& out, bool) { out = stripes(pr::kNativeWidth, static_cast<std::uint8_t>(screen * 20)); };
    c.screen_view = [](std::int32_t, pr::LevelRenderAssets&, systems::SystemsState&) {};
    c.show_wide_frame = [this](std::vector<std::uint8_t>& canvas) {
      widescreen->present_canvas(canvas, true, true, true);
      const Clock::time_point now = Clock::now();
      frame_ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    };
    return c;
  }
  void report(benchmark::State& state) {
    double later = 0;
    double worst = 0;
    for (std::size_t i = 1; i < frame_ms.size(); ++i) later += frame_ms[i];
    for (const double ms : frame_ms) worst = std::max(worst, ms);
    state.counters["worst_ms"] = worst;
    state.counters["first_ms"] = frame_ms.empty() ? 0 : frame_ms.front();
    state.counters["later_ms"] = frame_ms.size() > 1 ? later / static_cast<double>(frame_ms.size() - 1) : 0;
    state.counters["frames"] = static_cast<double>(frame_ms.size());
  }
};

void BM_HdFadeFrames(benchmark::State& state) {
  Scene scene(kProfiles[state.range(0)]);
  const int w = scene.widescreen->canvas_width;
  const pr::FrameBuffer from = stripes(w, 10);
  const pr::FrameBuffer to = stripes(w, 60);
  for (auto _ : state) {
    scene.frame_ms.clear();
    pr::TransitionShellCtx ctx = scene.ctx();
    scene.last = Clock::now();
    pr::run_transition_hd(ctx, from.rgba, to.rgba, pr::TransitionKind::Fade, pr::kRightEdge);
  }
  scene.report(state);
}
BENCHMARK(BM_HdFadeFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PanoramaSlideFrames(benchmark::State& state) {
  Scene scene(kProfiles[state.range(0)]);
  const pr::FrameBuffer to = stripes(pr::kNativeWidth, 120);
  for (auto _ : state) {
    scene.frame_ms.clear();
    pr::TransitionShellCtx ctx = scene.ctx();
    scene.last = Clock::now();
    pr::run_panorama_transition(ctx, 5, 6, to);
  }
  scene.report(state);
}
BENCHMARK(BM_PanoramaSlideFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The slide as a player's run paces it (16 ms frames, the picture before it on screen): no frame
// waits for more than its share of the upscale.
void BM_PanoramaSlidePaced(benchmark::State& state) {
  Scene scene(kProfiles[state.range(0)]);
  const pr::FrameBuffer to = stripes(pr::kNativeWidth, 120);
  const int w = scene.widescreen->canvas_width;
  for (auto _ : state) {
    pr::clear_panorama_cache();
    scene.widescreen->dirty.canvas.assign(static_cast<std::size_t>(w) * kScale * pr::kNativeHeight * kScale * 4, 0);
    scene.frame_ms.clear();
    pr::TransitionShellCtx ctx = scene.ctx();
    ctx.unthrottled = false;
    ctx.smooth = true;
    scene.last = Clock::now();
    pr::run_panorama_transition(ctx, 5, 6, to);
  }
  scene.report(state);
}
BENCHMARK(BM_PanoramaSlidePaced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
