// A boss fight's tick rate with smooth motion, on a clock that moves only when told: its sub-frames are
// paced as a platform level's are (vsync presents until the tick's deadline, or a fixed count spread
// over the tick without vsync), so at every display refresh the fight keeps the DOS timer's rate, no
// tick outlasts its budget by more than one refresh, and each tick leaves the fight on its own grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "presentation/boss/boss_subframe_run.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/display/fake_clock.h"
#include "presentation/display/smooth_setup.h"
#include "presentation/display/tick_pacer.h"
#include "support/synthetic_boss_assets.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

constexpr std::uint64_t kFrequency = 10'000'000;
constexpr double kMs = kFrequency / 1000.0;
constexpr double kTickMs = 1000.0 * 65536.0 / 1193182.0;  // 54.925 ms
constexpr int kTicks = 1000;
constexpr double kGameMs = 1.1;    // the tick's input, rules and bookkeeping
constexpr double kRenderMs = 2.6;  // one sub-frame's drawing before its present

struct RateCase {
  const char* name;
  double refresh_hz;                   // 0: no vsync
  std::optional<std::int32_t> forced;  // VARDOKE_SMOOTH_SUBFRAMES
};

struct FightTiming {
  int ticks = 0;
  double mean_ms = 0;
  double longest_ms = 0;
  int subframes = 0;
  int off_grid = 0;  // sub-frames that drew the player outside the tick's path, or ticks left off it
};

// A present with vsync returns at the next refresh.
void present(FakeClock& clock, double refresh_ms) {
  if (refresh_ms <= 0) return;
  const double refresh = refresh_ms * kMs;
  const double now = static_cast<double>(clock.peek());
  const double next = (std::floor(now / refresh) + 1.0) * refresh;
  clock.advance_counts(static_cast<std::uint64_t>(std::ceil(next - now)));
}

// The fights draw into it: one copy of the arena that the cases share, as the window keeps one.
BossAssets& arena() {
  static BossAssets assets = testkit::synthetic_boss_assets(2);
  return assets;
}

// The player walks right and left, twenty ticks each way.
systems::BossInputs walking(std::int32_t frame) { return {(frame / 20) % 2 == 1, (frame / 20) % 2 == 0, false, false}; }

FightTiming run_fight(const RateCase& c) {
  FakeClock clock(kFrequency);
  clock.set_step_per_read(100);  // 10 microseconds: the final spin ends
  TickPacer ticks(clock, [](SDL_Renderer*, SDL_Texture*) {});
  SmoothSetup setup;
  setup.smooth_motion = true;
  setup.forced = c.forced;
  setup.tick = &ticks;
  // No window: the display counts as 60 Hz; the test's refresh decides the count as a display would.
  SmoothPacer pacer = make_smooth_pacer(nullptr, nullptr, setup);
  pacer.subframes = subframes_for_refresh(c.refresh_hz > 0 ? static_cast<std::int32_t>(c.refresh_hz) : 60, c.forced, 0);
  pacer.adaptive = c.refresh_hz > 0;
  const double refresh_ms = c.refresh_hz > 0 ? 1000.0 / c.refresh_hz : 0;

  systems::BossFight fight = systems::make_boss_fight(2, 99, 0);
  BossTick tick;
  tick.smooth = true;
  tick.subframes = true;
  float alpha = 1.0f;
  ArenaSmoothPos smooth_pos;
  FightTiming timing;
  std::int32_t true_x = 0;
  bool paced = false;
  BossSubframeSteps steps;
  steps.alpha = &alpha;
  steps.fight = &fight;
  steps.smooth_pos = &smooth_pos;
  steps.render = [&] {
    clock.advance_ms(kRenderMs);
    ++timing.subframes;
    const std::int32_t lo = std::min(fight.player.prev_x, true_x);
    const std::int32_t hi = std::max(fight.player.prev_x, true_x);
    if (fight.player.x < lo || fight.player.x > hi || !smooth_pos.active) ++timing.off_grid;
  };
  steps.present = [&] { present(clock, refresh_ms); };

  BossTickHooks hooks;
  hooks.live_input = [&] {
    clock.advance_ms(kGameMs);
    return walking(tick.frame);
  };
  hooks.present = [&] {
    true_x = fight.player.x;
    const systems::BossFight stepped = fight;
    paced = run_boss_subframes(pacer, steps, clock, false);
    bool same = fight.player.x == stepped.player.x && fight.player.y == stepped.player.y &&
                systems::describe(fight) == systems::describe(stepped) && !smooth_pos.active && alpha == 1.0f;
    for (std::size_t k = 0; k < fight.l2.projectiles.size(); ++k) {
      same = same && fight.l2.projectiles[k].x == stepped.l2.projectiles[k].x;
    }
    if (!same) ++timing.off_grid;
  };

  std::vector<double> ends;
  ends.reserve(kTicks + 1);
  ends.push_back(static_cast<double>(clock.peek()));
  for (int i = 0; i < kTicks && tick.running; ++i) {
    paced = false;
    step_boss_tick(tick, fight, arena(), hooks);
    ticks.end_tick(nullptr, nullptr, paced, false, true);
    ends.push_back(static_cast<double>(clock.peek()));
  }
  timing.ticks = static_cast<int>(ends.size()) - 1;
  timing.mean_ms = (ends.back() - ends.front()) / timing.ticks / kMs;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    timing.longest_ms = std::max(timing.longest_ms, (ends[i] - ends[i - 1]) / kMs);
  }
  return timing;
}

TEST(BossPacing, AFightHoldsTheDosTimerAtEveryRefreshRate) {
  const RateCase cases[] = {{"60 Hz", 60, std::nullopt},   {"75 Hz", 75, std::nullopt},
                            {"120 Hz", 120, std::nullopt}, {"144 Hz", 144, std::nullopt},
                            {"no vsync", 0, std::nullopt}, {"60 Hz, four fixed", 60, 4},
                            {"144 Hz, twelve fixed", 144, 12}, {"no vsync, twelve fixed", 0, 12}};
  for (const RateCase& c : cases) {
    const FightTiming t = run_fight(c);
    EXPECT_EQ(kTicks, t.ticks) << c.name;
    EXPECT_NEAR(t.mean_ms, kTickMs, kTickMs * 0.001) << c.name;
    const double refresh_ms = c.refresh_hz > 0 ? 1000.0 / c.refresh_hz : 0;
    // The spin's step is the clock's resolution here.
    EXPECT_LE(t.longest_ms, kTickMs + refresh_ms + 0.05) << c.name;
    EXPECT_EQ(0, t.off_grid) << c.name;
    // At least the display's count of sub-frames a tick, more with a fast display.
    EXPECT_GE(t.subframes, kTicks * (c.forced ? std::min(*c.forced, 3) : 3)) << c.name;
  }
}

}  // namespace
}  // namespace vardoke::presentation
