/*
 * Tests three things: the smooth-motion sub-frame pacer, the level frame driver's sub-frame
 * rendering, and warming upscaled backgrounds ahead of use. The pacer cases run a sub-frame
 * callback that advances a FakeClock by a fixed time, then check the t values, sub numbers, delays
 * and carry. The Driver fixture wires one LevelFrameDriver to a single Loaded level, a surface on
 * the shared hidden window, a presenter and a temporary draw log. The warm-up tests build small
 * tile tables with a flat palette and check the global background cache, clearing it before and
 * after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "enhance/upscale.h"
#include "presentation/level/level_table.h"
#include "presentation/level/screen_entry.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/background_warm.h"
#include "presentation/display/fake_clock.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_frame_driver.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "presentation/render/world_frame.h"
#include "presentation/display/smooth_pacer.h"
#include "sdl_fixture.h"
#include "systems/level_rules.h"

namespace vardoke::presentation {
namespace {

// One pacer run: the starting pacer (adaptive, sub-frame count, period ms, carry ms, fixed count),
// the unthrottled flag, each sub-frame's cost on the fake clock, and the expected t values, return
// value, total delay and final carry.
struct PacerCase {
  const char* name;
  SmoothPacer pacer;
  bool unthrottled;
  std::uint32_t sub_ms;
  std::vector<double> ts;
  bool paced;
  std::uint64_t delayed;
  std::int32_t carry;
};

TEST(SmoothPacer, Modes) {
  // Fixed quarters: four sub-frames at t 0.25 to 1.0, with 8 ms delayed after each of the first
  // three (24 ms in all). Adaptive at 10 ms each: sub-frames start at 0, 10, ..., 50 ms, which is
  // six of them; 60 ms exceeds 55, so 5 ms is carried. A fixed count of 2 stops at two and reports
  // not paced. A 15 ms carry leaves a 40 ms budget: four sub-frames ending exactly at 40, so
  // nothing is carried.
  const PacerCase cases[] = {
      {"fixed quarters", {false, 4, 55, 0, false}, false, 5, {0.25, 0.5, 0.75, 1.0}, false, 3 * 8, 0},
      {"fixed unthrottled", {true, 4, 55, 0, false}, true, 5, {0.25, 0.5, 0.75, 1.0}, false, 0, 0},
      {"adaptive fills the tick", {true, 4, 55, 0, false}, false, 10, {0, 10 / 55.0, 20 / 55.0, 30 / 55.0, 40 / 55.0, 50 / 55.0}, true, 0, 5},
      {"adaptive capped at N", {true, 2, 55, 0, true}, false, 10, {0, 10 / 55.0}, false, 0, 0},
      {"adaptive after a carry", {true, 4, 55, 15, false}, false, 10, {0, 10 / 55.0, 20 / 55.0, 30 / 55.0}, true, 0, 0},
  };
  for (const PacerCase& c : cases) {
    FakeClock clock;
    SmoothPacer pacer = c.pacer;
    std::vector<double> ts;
    std::vector<std::int32_t> subs;
    const bool paced = pacer.run(
        [&](double t, std::int32_t sub) {
          ts.push_back(t);
          subs.push_back(sub);
          clock.advance_ms(c.sub_ms);
        },
        clock, c.unthrottled);
    ASSERT_EQ(c.ts.size(), ts.size()) << c.name;
    for (std::size_t i = 0; i < ts.size(); ++i) {
      EXPECT_NEAR(c.ts[i], ts[i], 1e-9) << c.name << " " << i;
      // Sub-frame numbers start at 1 and rise by one per call.
      EXPECT_EQ(static_cast<std::int32_t>(i + 1), subs[i]) << c.name;
    }
    EXPECT_EQ(c.paced, paced) << c.name;
    EXPECT_EQ(c.delayed, clock.delayed_ms()) << c.name;
    EXPECT_EQ(c.carry, pacer.carry_ms) << c.name;
  }
}

// One 70 ms sub-frame overruns the 55 ms period by 15 ms, which is carried. The next run then has
// 55 - 15 ms of budget, which fits four 10 ms sub-frames.
TEST(SmoothPacer, OverrunOf70CarriesFifteen) {
  FakeClock clock;
  SmoothPacer pacer{true, 4, 55, 0, false};
  EXPECT_TRUE(pacer.run([&](double, std::int32_t) { clock.advance_ms(70); }, clock, false));
  EXPECT_EQ(15, pacer.carry_ms);
  int subs = 0;
  EXPECT_TRUE(pacer.run([&](double, std::int32_t) { ++subs; clock.advance_ms(10); }, clock, false));
  EXPECT_EQ(4, subs);  // a budget of 40 ms
}

class Driver : public testing::SdlWindow {
 protected:
  // Each test starts with default render switches, a 320x200 surface, and a fixed pacer of four
  // sub-frames per 55 ms. The player has moved from x 0 to x 8, so the sub-frames interpolate to
  // 2, 4, 6 and 8.
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
    surface = std::make_unique<LevelSurface>(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
    presenter.surface = surface.get();
    presenter.assets = &level.assets;
    presenter.state = &level.state;
    presenter.font = &level.font;
    driver.level = &level;
    driver.surface = surface.get();
    driver.frame = &frame;
    driver.presenter = &presenter;
    driver.clock = &clock;
    driver.options.smooth_motion = true;
    driver.pacer = {false, 4, 55, 0, false};
    // A temporary file serves as the draw log. It may be null, which TearDown checks before
    // closing.
    log = std::tmpfile();
    driver.options.draw_log = log;
    level.state.prev_x = 0;
    level.state.player_x = 8;
  }
  void TearDown() override {
    if (log != nullptr) std::fclose(log);
  }
  // Flushes and rewinds first, so everything written so far is read from the start.
  std::string logged() {
    std::fflush(log);
    std::rewind(log);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, log)) > 0;) out.append(buf, n);
    return out;
  }

  FakeClock clock;
  Loaded level;
  FrameBuffer frame;
  std::unique_ptr<LevelSurface> surface;
  FramePresenter presenter;
  LevelFrameDriver driver;
  std::FILE* log = nullptr;
};

// The tick is composed with club 2, and the value is then changed to 1. Every sub-frame's effects
// still see 2, and afterwards the club is back at 1 and x is back at 8. The logged px is 8 * sub /
// 4: 2, 4, ... 8. No fifth sub-frame is logged.
TEST_F(Driver, FourSubframesLogFourLinesAndPutTheTickBack) {
  level.state.club_flag = 2;
  driver.compose_tick({});
  level.state.club_flag = 1;  // the frame step's countdown after the composition
  std::vector<std::int32_t> clubs;
  driver.draw_level_effects = [&](RenderTarget&) { clubs.push_back(level.state.club_flag); };
  driver.render_tick({0, false}, {}, false, 7);
  EXPECT_EQ((std::vector<std::int32_t>{2, 2, 2, 2}), clubs);  // the tick composition's club
  EXPECT_EQ(1, level.state.club_flag);
  EXPECT_EQ(8, level.state.player_x);
  const std::string lines = logged();
  EXPECT_NE(std::string::npos, lines.find("{\"f\":7,\"sub\":1,\"px\":2,"));
  EXPECT_NE(std::string::npos, lines.find("{\"f\":7,\"sub\":2,\"px\":4,"));
  EXPECT_NE(std::string::npos, lines.find("{\"f\":7,\"sub\":4,\"px\":8,"));
  EXPECT_EQ(std::string::npos, lines.find("\"sub\":5"));
}

// Without smooth motion one line is written with sub 0 and the tick's own position, and
// render_tick returns false.
TEST_F(Driver, PlainTickLogsSubZero) {
  driver.options.smooth_motion = false;
  driver.compose_tick({});
  EXPECT_FALSE(driver.render_tick({0, false}, {}, false, 3));
  EXPECT_EQ("{\"f\":3,\"sub\":0,\"px\":8,\"py\":100,\"ps\":0,\"e\":[]}\n", logged());
}

// With the screen set to 1, no sub-frame is interpolated: all four draw at the tick's x 8, not at
// 2, 4 and 6.
TEST_F(Driver, TeleportSnapsEverySubframe) {
  level.state.screen = 1;
  std::vector<std::int32_t> xs;
  driver.draw_level_effects = [&](RenderTarget&) { xs.push_back(level.state.player_x); };
  driver.render_tick({0, false}, {}, false, 0);
  EXPECT_EQ((std::vector<std::int32_t>{8, 8, 8, 8}), xs);
}

// The fraction callback throws at 0.5, the second of four sub-frames. The exception still reaches
// the caller, yet x is back at 8 and the last fraction set is 1.0.
TEST_F(Driver, AThrowingSubframeLeavesNothingInterpolated) {
  std::vector<float> fractions;
  driver.set_effect_fraction = [&](float f) {
    fractions.push_back(f);
    if (f == 0.5f) throw std::runtime_error("sub-frame failed");
  };
  EXPECT_THROW(driver.render_tick({0, false}, {}, false, 0), std::runtime_error);
  EXPECT_EQ(8, level.state.player_x);
  ASSERT_FALSE(fractions.empty());
  EXPECT_EQ(1.0f, fractions.back());
}

// Three empty screens and one flat colour. The neighbour's job needs seven advances, after which
// its key is in the cache. No job is returned at scale 1, or once the cave flag is set, even with
// an empty cache.
TEST(BackgroundWarm, NeighbourIsWarmedThenFoundCached) {
  clear_background_cache();
  Loaded level;
  level.row = *find_level_row(1);
  level.state.level = 1;
  level.tile_table.level = 1;
  for (int i = 0; i < 3; ++i) level.tile_table.screens.push_back({i, {}});
  level.assets.palette.assign(16, formats::Rgb{10, 20, 30});
  level.assets.fill_colour = 3;
  auto job = prepare_neighbour_bg_upscale(level, 2, "eagle");
  ASSERT_NE(nullptr, job);
  EXPECT_FALSE(job->done);
  int steps = 0;
  while (!job->done) {
    job->advance();
    ++steps;
  }
  EXPECT_EQ(7, steps);  // 48 columns a step
  EXPECT_NE(nullptr, find_cached_background(job->key));
  // The screen ahead is cached and the screen behind (-1) does not exist.
  EXPECT_EQ(nullptr, prepare_neighbour_bg_upscale(level, 2, "eagle"));
  EXPECT_EQ(nullptr, prepare_neighbour_bg_upscale(level, 1, "eagle"));
  level.state.cave_flag = 1;
  clear_background_cache();
  EXPECT_EQ(nullptr, prepare_neighbour_bg_upscale(level, 2, "eagle"));
}

// Uses a 640x400 HD surface at scale 2. warm_ahead_step returns true while work remains, and the
// ASSERT bounds each loop at 40 steps. Changing the fill colour changes the neighbour's key, and
// the 8 steps that follow do not remake the screen's own picture.
TEST_F(Driver, WarmAheadMakesTheScreensOwnBackgroundThenItsNeighbours) {
  clear_background_cache();
  surface = std::make_unique<LevelSurface>(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  driver.surface = surface.get();
  driver.scale = 2;
  level.row = *find_level_row(1);
  level.state.level = 1;
  level.tile_table.level = 1;
  for (int i = 0; i < 3; ++i) level.tile_table.screens.push_back({i, {}});
  level.assets.palette.assign(16, formats::Rgb{10, 20, 30});
  level.assets.fill_colour = 3;
  int steps = 0;
  while (driver.warm_ahead_step()) ASSERT_LT(++steps, 40);
  EXPECT_EQ(7, steps);  // 48 columns a step; the empty neighbours share the picture
  EXPECT_NE(nullptr, find_cached_background(background_cache_key(level.state, level.assets, 2, "eagle")));
  EXPECT_EQ(nullptr, prepare_neighbour_bg_upscale(level, 2, "eagle"));
  EXPECT_FALSE(driver.warm_ahead_step());
  // Once its own picture was made, the screen ahead comes next.
  level.assets.fill_colour = 4;
  steps = 0;
  while (driver.warm_ahead_step()) ASSERT_LT(++steps, 40);
  EXPECT_EQ(8, steps);  // the neighbour's job, then its 7 slices
  EXPECT_EQ(nullptr, prepare_neighbour_bg_upscale(level, 2, "eagle"));
  clear_background_cache();
}

// From a screen with a secret-area entrance and a cave door, the warm-up makes, after the
// neighbours, the pictures the entries show first: the screen under the secret-area flag (the entry
// captures it so), the secret area and the cave. Entering them then finds each cached, equal to what
// the entry would have made, and the level is left as it was.
TEST(BackgroundWarm, SecretAreaAndCaveEntriesAreWarmedAhead) {
  clear_background_cache();
  Loaded level;
  level.row = *find_level_row(1);
  level.state.level = 1;
  level.state.screen = systems::kLevel1SecretEntrance[0].screen;
  level.tile_table.level = 1;
  for (int i = 0; i < 8; ++i) level.tile_table.screens.push_back({i, {}});
  level.assets.palette.assign(16, formats::Rgb{10, 20, 30});
  level.assets.fill_colour = 3;
  formats::Sprite tile;
  tile.width = 16;
  tile.height = 8;
  tile.data.assign(64, 0x5a);
  level.tiles = {tile, tile};
  level.cave_tiles = {tile, tile};
  level.assets.tiles = level.tiles;
  level.assets.tile_draws = {{1, 40, 60}};
  core::Entity door;
  door.type = static_cast<std::uint8_t>(core::EntityType::CaveEntrance);
  door.active = 1;
  door.hits = 3;
  level.state.entities = {door};
  const Loaded before = level;

  int jobs = 0;
  // Takes jobs until none is returned, bounded at 10. Each job is finished before the next call,
  // so its key is already cached when the next neighbour is chosen.
  while (auto job = prepare_neighbour_bg_upscale(level, 2, "eagle")) {
    ASSERT_LT(++jobs, 10);
    while (!job->done) job->advance();
  }
  EXPECT_EQ(jobs, 4);  // a neighbour (both are alike), the flagged screen, the secret area, the cave
  EXPECT_EQ(level.assets.palette, before.assets.palette);
  EXPECT_EQ(level.assets.tile_draws, before.assets.tile_draws);
  EXPECT_EQ(level.assets.tiles.size(), before.assets.tiles.size());
  EXPECT_EQ(level.assets.fill_colour, before.assets.fill_colour);
  EXPECT_EQ(level.state.secret_flag, 0);
  EXPECT_EQ(level.state.cave_flag, 0);
  EXPECT_EQ(level.state.cave_index, before.state.cave_index);
  ASSERT_EQ(level.state.entities.size(), 1u);

  // The cache must hold, under the key for this state and these assets, exactly the scale-2
  // "eagle" upscale of the native background.
  const auto expect_warmed = [](const Loaded& l, const char* what) {
    SCOPED_TRACE(what);
    const CachedBackground* hit = find_cached_background(background_cache_key(l.state, l.assets, 2, "eagle"));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->rgba, enhance::upscale_rgba(render_native_background(l.state, l.assets), kNativeWidth,
                                               kNativeHeight, 2, "eagle"));
  };
  // With the secret flag set, the state before enter_screen is the entry's first picture. The cave
  // copy sets cave_flag and cave_index 3 before entering.
  Loaded secret = before;
  secret.state.secret_flag = 1;
  expect_warmed(secret, "the entry's first picture");
  enter_screen(secret, 100);
  expect_warmed(secret, "the secret area");
  Loaded cave = before;
  cave.state.cave_flag = 1;
  cave.state.cave_index = 3;
  enter_screen(cave, 103);
  expect_warmed(cave, "the cave");
  clear_background_cache();
}

// Once a background is cached, a new job for the same state and assets is done at start and holds
// no upscale.
TEST(BackgroundWarm, AlreadyCachedIsDoneAtOnce) {
  clear_background_cache();
  Loaded level;
  level.assets.palette.assign(16, formats::Rgb{1, 2, 3});
  BackgroundWarmJob job;
  start_background_warm(job, level.state, level.assets, 2, "eagle");
  ASSERT_FALSE(job.done);
  while (!job.done) job.advance();
  BackgroundWarmJob again;
  start_background_warm(again, level.state, level.assets, 2, "eagle");
  EXPECT_TRUE(again.done);
  EXPECT_EQ(nullptr, again.upscale);
  clear_background_cache();
}

}  // namespace
}  // namespace vardoke::presentation
