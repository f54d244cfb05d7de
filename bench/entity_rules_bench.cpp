// Entity update and hit tests on a crowded screen: every kind of entity a few times over.
#include <benchmark/benchmark.h>

#include "systems/systems_state.h"
#include "systems/collision_mask.h"
#include "systems/entity_update.h"
#include "systems/interactions.h"

namespace {

using vardoke::core::Entity;
using vardoke::systems::SystemsState;

// 4 copies of types 1 to 39 make 156 entities on a floor row at y 150; x is 20 + (type * 7 + copy
// * 60) % 260, so type 1 of copy 0 stands at 27.
SystemsState crowded_screen() {
  SystemsState s;
  vardoke::systems::fill_mask_row(s.collision_mask, 150, 320);
  s.player_x = 120;
  s.player_y = 121;
  for (int copy = 0; copy < 4; ++copy) {
    for (int type = 1; type <= 39; ++type) {
      Entity e;
      e.type = static_cast<std::uint8_t>(type);
      e.x = 20 + (type * 7 + copy * 60) % 260;
      e.y = 120;
      e.home_x = e.x;
      e.home_y = e.y;
      e.state = vardoke::core::is_monster_type(type) ? 3 : 0;
      e.probe_dy = 30;
      e.walk_frames = {0, 1, 2, 1};
      e.param_c = 16;
      e.hits = 2;
      s.entities.push_back(e);
    }
  }
  return s;
}

void BM_UpdateEntities(benchmark::State& bench) {
  SystemsState s = crowded_screen();
  for (auto _ : bench) {
    // Feeding the returned clock back and cycling frame_counter through 0..61 lets each iteration
    // continue from the last.
    const auto result = vardoke::systems::update_entities(s.entities, vardoke::systems::entity_update_context(s));
    s.entity_clock = result.entity_clock;
    s.frame_counter = (s.frame_counter + 1) % 62;
    benchmark::DoNotOptimize(result);
  }
  // Items are entity updates: iterations times 156.
  bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(s.entities.size()));
}
BENCHMARK(BM_UpdateEntities);

void BM_HitTests(benchmark::State& bench) {
  SystemsState s = crowded_screen();
  vardoke::systems::PlayerProbe probe = vardoke::systems::make_player_probe(s);
  for (auto _ : bench) {
    // A fresh copy of the entities each iteration makes every hit test start from the same state;
    // the copy is part of the timed work.
    std::vector<Entity> entities = s.entities;
    benchmark::DoNotOptimize(vardoke::systems::run_hit_tests(entities, probe));
  }
}
BENCHMARK(BM_HitTests);

}  // namespace

BENCHMARK_MAIN();
