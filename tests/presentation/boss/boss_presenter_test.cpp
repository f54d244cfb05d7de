// The boss arena presenter in a widescreen window (SDL's dummy driver, a forced margin of 40, scale 2):
// the wide path repairs and uploads only what changed and still shows what a whole redraw shows, the
// sprites leave the arena into the margins, the HD HUD is painted again only when it changes, the
// paused arena is widened, and the wide background is made once, before the first tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/arena/arena_draw.h"
#include "presentation/boss/boss_victory.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/sdl_fixture.h"
#include "presentation/render/render_switches.h"
#include "support/synthetic_boss_assets.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

constexpr int kMargin = 40;

std::string font_dir(bool with_font) { return with_font ? std::string(VARDOKE_TEST_SOURCE_DIR) + "/assets" : "/nonexistent"; }

// Sums of R + G + B of the back buffer over a rectangle of the output.
long brightness(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
  long sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      sum += p[0] + p[1] + p[2];
    }
  }
  return sum;
}

// A pause with nothing open: only the paused arena is shown.
class NoMenu : public PauseMenuView {
 public:
  bool has_items() const override { return false; }
  bool confirm_open() const override { return false; }
  void draw_native(FrameBuffer&, bool) override {}
  void draw_hd(const Canvas&, HdText&, const ViewRect&) override {}
};

class BossPresenter : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
    render_switches.ws_force_margin = std::to_string(kMargin);
    render_switches.ws_force_margin_set = true;
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  // A widescreen view of the fight drawing its actors; the surface HD at scale 2.
  struct Arena {
    Arena(std::int32_t level, bool with_font)
        : assets(testkit::synthetic_boss_assets(level)),
          fight(systems::make_boss_fight(level, 3, 0)),
          ops(make_boss_ops(fight, assets, victory_frame, false)),
          surface(window, renderer, true, 2, "eagle", "FreckleFace-Regular.ttf", 640, 400, font_dir(with_font)) {
      BossViewDeps deps;
      deps.assets = &assets;
      deps.fight = &fight;
      deps.draw = ops.draw_actors;
      view = std::make_unique<BossView>(surface, deps);
      view->apply_logical_size("widescreen");
    }
    BossAssets assets;
    systems::BossFight fight;
    std::int32_t victory_frame = 0;
    BossOps ops;
    LevelSurface surface;
    std::unique_ptr<BossView> view;
  };
};

TEST_F(BossPresenter, TheWidePathUploadsOnlyWhatChangedAndShowsAWholeRedraw) {
  Arena a(2, false);
  a.surface.dirty_verify = true;
  BossArenaPresenter& p = a.view->presenter;
  ASSERT_TRUE(p.wide_path_available());
  for (int tick = 0; tick < 8; ++tick) {
    a.fight.player.x = 40 + 6 * tick;
    a.fight.player.lives = tick < 5 ? 3 : 2;  // the classic digits change too
    p.present_frame(false);
  }
  EXPECT_EQ(8u, a.surface.verify_checked);
  EXPECT_EQ(0u, a.surface.verify_mismatches);
  EXPECT_EQ(7u, a.surface.verify_partial);  // every tick after the first
  EXPECT_EQ(1u, p.wide_background_version);
}

TEST_F(BossPresenter, TheWideBackgroundIsMadeBeforeTheFirstTickAndOnlyAgainWhenTheFrameChanges) {
  Arena a(2, false);
  BossArenaPresenter& p = a.view->presenter;
  EXPECT_EQ(nullptr, p.wide_background);
  p.prepare_wide_background();
  ASSERT_NE(nullptr, p.wide_background);
  EXPECT_EQ(1u, p.wide_background_version);
  p.present_frame(false);
  p.present_frame(false);
  EXPECT_EQ(1u, p.wide_background_version);
  a.assets.darken_column(317);  // the bar drains: the margins mirror it
  p.present_frame(false);
  EXPECT_EQ(2u, p.wide_background_version);
}

TEST_F(BossPresenter, AViewRaisesTheFrameVersionOnlyWhenItCutTheFrame) {
  BossAssets assets = testkit::synthetic_boss_assets(2);
  const systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  BossViewDeps deps;
  deps.assets = &assets;
  deps.fight = &fight;
  const std::uint32_t loaded = assets.frame_version;
  {
    LevelSurface plain(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, font_dir(false));
    BossView view(plain, deps);  // keeps the baked HUD
  }
  EXPECT_EQ(loaded, assets.frame_version);
  LevelSurface hd(window, renderer, true, 2, "eagle", "FreckleFace-Regular.ttf", 640, 400, font_dir(true));
  ASSERT_TRUE(hd.text_loaded());
  { BossView view(hd, deps); }
  EXPECT_EQ(loaded + 1, assets.frame_version);
  { BossView view(hd, deps); }  // the frame is cut already
  EXPECT_EQ(loaded + 1, assets.frame_version);
}

// The level-4 ride-off: the Triceratops past the arena's right edge is drawn in the right margin, in
// the window as in the shot; standing inside the arena it leaves the margin as it was.
TEST_F(BossPresenter, TheRideOffRunsIntoTheMargin) {
  Arena a(4, false);
  BossArenaPresenter& p = a.view->presenter;
  a.fight.l4.victory = 50;
  a.fight.player.x = 60;
  // Output 640x400 shows the 800x400 picture at 0.8, letterboxed: the right margin is x 576..639.
  auto right_margin = [&](std::int32_t boss_x) {
    a.fight.l4.x = boss_x;
    p.present_frame(false);
    return brightness(read_back(), 640, 580, 200, 640, 310);
  };
  const long inside = right_margin(100);
  const long outside = right_margin(315);
  a.fight.l4.victory = 0;
  a.fight.l4.x = 100;
  p.present_frame(false);
  const long plain = brightness(read_back(), 640, 580, 200, 640, 310);
  EXPECT_EQ(plain, inside);
  EXPECT_NE(plain, outside);
}

TEST_F(BossPresenter, TheHdHudIsPaintedAgainOnlyWhenItChanges) {
  Arena a(2, true);
  ASSERT_TRUE(a.surface.text_loaded());
  BossArenaPresenter& p = a.view->presenter;
  p.present_frame(false);
  EXPECT_FALSE(a.surface.overlay.skipped);
  a.fight.player.x += 4;
  p.present_frame(false);
  EXPECT_TRUE(a.surface.overlay.skipped);
  a.fight.player.lives = 2;
  p.present_frame(false);
  EXPECT_FALSE(a.surface.overlay.skipped);
  p.present_frame(false);
  EXPECT_TRUE(a.surface.overlay.skipped);
}

// Paused in widescreen the arena goes on into the margins (not black bars), with a sprite that
// stands in the left margin drawn there.
TEST_F(BossPresenter, ThePausedArenaIsWidened) {
  Arena a(2, false);
  NoMenu menu;
  a.view->presenter.show_pause(a.ops.draw_full, a.ops.draw_actors, menu);
  const std::vector<std::uint8_t> shown = read_back();
  // The left margin is x 0..63 of the output, rows 40..300 (0.8 of the picture's 2x rows).
  EXPECT_GT(brightness(shown, 640, 4, 40, 60, 300), 0);
  const ArenaDraw beyond = [&a](RenderTarget& t) {
    draw_sheet_sprite(t, a.assets.boss_sheet, 0, a.assets.arena_palette, -30, 120);
  };
  a.view->presenter.show_pause(a.ops.draw_full, beyond, menu);
  EXPECT_NE(brightness(shown, 640, 4, 180, 60, 300), brightness(read_back(), 640, 4, 180, 60, 300));
}

// A won fight in widescreen fades the widened arena, margins included, to black in 19 steps.
TEST_F(BossPresenter, TheWideFadeEndsInBlack) {
  Arena a(4, false);
  a.view->presenter.present_frame(false);
  ASSERT_GT(brightness(read_back(), 640, 0, 40, 640, 360), 0);
  BossRunResult result;
  BossEnding ending;
  ending.view = a.view.get();
  ending.assets = &a.assets;
  ending.fight = &a.fight;
  ending.result = &result;
  ending.unthrottled = true;
  finish_boss_victory(ending, 4, a.ops.draw_overlay);
  EXPECT_FALSE(result.to_title);
  EXPECT_EQ(0, brightness(read_back(), 640, 0, 0, 640, 400));
}

}  // namespace
}  // namespace vardoke::presentation
