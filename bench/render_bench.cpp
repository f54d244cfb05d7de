// World frame composition of a busy synthetic screen (monsters, score popups, the hazard and the
// projectile, the player swinging the club): natively, on a 4x HD canvas with the background cached
// and the sprites warmed (the hit every frame of a screen takes), and the background miss for context.
#include <benchmark/benchmark.h>

#include <memory>

#include "enhance/sprite_warming.h"
#include "prepare/game_archives.h"
#include "presentation/level/level_loading.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/world_frame.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace {

using namespace vardoke;

// Kept as a named string because make_canvas_target is given its address.
const std::string kProfile = "omniscale";

// Loads level 1 of a synthetic game written to a temporary folder, then replaces its entities and
// sets popups, hazard, projectile and club so the screen has many things to draw.
std::unique_ptr<presentation::Loaded> busy_level() {
  testkit::TempDir dir;
  const auto game = testkit::write_synthetic_game(dir.path() / "game");
  auto level = std::make_unique<presentation::Loaded>();
  if (!presentation::load_level(game, prepare::open_game_archives(game), *level, 1, 0)) std::abort();
  systems::SystemsState& s = level->state;
  s.entities.clear();
  // Eight RedDino entities at x 20, 56, ... 272, y cycling 120, 90, 60, each with its own frame
  // and every second one flipped.
  for (int i = 0; i < 8; ++i) {
    core::Entity e;
    e.type = static_cast<std::uint8_t>(core::EntityType::RedDino);
    e.x = 20 + 36 * i;
    e.y = 120 - (i % 3) * 30;
    e.frame = 160 + i;
    e.flip = static_cast<std::uint8_t>(i & 1);
    s.entities.push_back(e);
  }
  // Every popup slot gets its own position, spaced 28 apart in x and 3 in y.
  for (int i = 0; i < systems::kScorePopupSlots; ++i) {
    s.popups[static_cast<std::size_t>(i)] = {10, 20 + 28 * i, 40 + 3 * i, 33 + i % 4, 0, 0, 1};
  }
  s.hazard_dir = 1;
  s.hazard_x = 150;
  s.hazard_y = 90;
  s.projectile_dir = 2;
  s.projectile_x = 250;
  s.projectile_y = 110;
  s.club_flag = 2;
  s.hurt_timer = 0;
  return level;
}

void BM_ComposeNative(benchmark::State& state) {
  const auto level = busy_level();
  presentation::FrameBuffer frame;
  for (auto _ : state) {
    // The target is rebuilt from the frame on every iteration.
    presentation::RenderTarget t = presentation::make_frame_target(frame);
    presentation::compose_world_frame(t, level->state, level->assets, true);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
}
BENCHMARK(BM_ComposeNative)->Unit(benchmark::kMillisecond);

void compose_hd(presentation::Loaded& level, presentation::FrameBuffer& canvas) {
  // A 4x canvas target that draws through the level's HD sprite cache with the omniscale profile.
  presentation::RenderTarget t = presentation::make_canvas_target(canvas, 4, &level.hd_cache, &kProfile);
  presentation::compose_world_frame(t, level.state, level.assets, true);
}

void BM_ComposeHd4xHit(benchmark::State& state) {
  const auto level = busy_level();
  // Sprites are warmed and the background cache emptied, so the untimed compose below takes the
  // background miss and every timed compose is a hit.
  enhance::warm_hd_sprite_cache(level->hd_cache, level->assets.sprites, level->assets.palette, 4, kProfile);
  presentation::clear_background_cache();
  presentation::FrameBuffer canvas(1280, 800);
  compose_hd(*level, canvas);  // the background's miss and the sprite memo, before timing
  for (auto _ : state) {
    compose_hd(*level, canvas);
    benchmark::DoNotOptimize(canvas.rgba.data());
  }
}
BENCHMARK(BM_ComposeHd4xHit)->Unit(benchmark::kMillisecond);

void BM_ComposeHd4xBackgroundMiss(benchmark::State& state) {
  const auto level = busy_level();
  presentation::FrameBuffer canvas(1280, 800);
  compose_hd(*level, canvas);
  for (auto _ : state) {
    // Emptying the cache each iteration makes every timed compose rebuild the background; the
    // untimed call before the loop has already done the sprite work.
    presentation::clear_background_cache();
    compose_hd(*level, canvas);
    benchmark::DoNotOptimize(canvas.rgba.data());
  }
}
BENCHMARK(BM_ComposeHd4xBackgroundMiss)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
