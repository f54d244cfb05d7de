// The boss view in a widescreen window (SDL's dummy driver, a forced margin of 40): the margins and
// what the bug report says of them, the widened shot, and margins that follow the arena frame so that
// the health bar drains in them too. An HD surface without the TrueType face keeps the baked bar.
#include <gtest/gtest.h>

#include <string>

#include "presentation/arena/arena_draw.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/sdl_fixture.h"
#include "presentation/render/render_switches.h"
#include "support/png_io.h"
#include "support/synthetic_boss_assets.h"
#include "support/temp_dir.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

BossViewDeps view_deps(BossAssets& assets, const systems::BossFight& fight) {
  BossViewDeps deps;
  deps.assets = &assets;
  deps.fight = &fight;
  return deps;
}

class BossWide : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
    render_switches.ws_force_margin = "40";
    render_switches.ws_force_margin_set = true;
  }
  void TearDown() override { render_switches = RenderSwitches{}; }
};

TEST_F(BossWide, OnlyAnHdWidescreenViewHasMargins) {
  BossAssets assets = testkit::synthetic_boss_assets(2);
  const systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  struct Case {
    bool hd;
    const char* aspect;
    bool active;
  };
  for (const Case& c : {Case{true, "widescreen", true}, Case{true, "keep", false}, Case{false, "widescreen", false}}) {
    LevelSurface surface(window, renderer, c.hd, c.hd ? 2 : 1, "eagle", "none.ttf", 640, 400, "/nonexistent");
    BossView view(surface, view_deps(assets, fight));
    view.apply_logical_size(c.aspect);
    const DisplayInfo info = view.display_info();
    EXPECT_EQ(c.active, info.widescreen_active) << c.hd << c.aspect;
    EXPECT_EQ(c.active ? 40 : 0, info.widescreen_margin) << c.hd << c.aspect;
    EXPECT_EQ(c.active ? 400 : 320, info.wide_native_width) << c.hd << c.aspect;
    if (c.active) {
      EXPECT_EQ(800, surface.logical.width);
      EXPECT_EQ(400, surface.logical.height);
    }
  }
}

// The widened shot's right margin, rows 1..4 of the bar (2x): column k of the margin mirrors arena
// column 319 - k, so each drained column shows dark in the margin at once, not only once the whole
// bar is dark.
TEST_F(BossWide, TheBarDrainsInTheMirroredMarginColumnByColumn) {
  BossAssets assets = testkit::synthetic_boss_assets(2);
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  LevelSurface surface(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  ASSERT_FALSE(surface.text_loaded());
  BossView view(surface, view_deps(assets, fight));
  view.apply_logical_size("widescreen");
  ASSERT_TRUE(view.wide.active);
  testkit::TempDir dir;
  // Sums of R + G + B per margin column k (0..39) over the bar's middle rows.
  auto margin_columns = [&](const char* name) {
    const auto path = dir.path() / name;
    EXPECT_TRUE(view.presenter.save_screenshot(path.string(), false));
    const auto png = testkit::read_png(path);
    std::vector<int> sums(40, 0);
    if (!png) return sums;
    EXPECT_EQ(800, png->width);
    EXPECT_EQ(400, png->height);
    for (int k = 0; k < 40; ++k) {
      for (int y = 2; y < 10; ++y) {
        for (int dx = 0; dx < 2; ++dx) {
          const auto* p = &png->rgba[(static_cast<std::size_t>(y) * 800 + 720 + 2 * k + dx) * 4];
          sums[static_cast<std::size_t>(k)] += p[0] + p[1] + p[2];
        }
      }
    }
    return sums;
  };
  const std::vector<int> full = margin_columns("full.png");
  // The right end of the bar drained down to column 296; columns 280..291 still lit.
  for (std::int32_t column = 296; column < 320; ++column) assets.darken_column(column);
  const std::vector<int> partly = margin_columns("partly.png");
  for (int k = 2; k < 22; ++k) {
    EXPECT_GT(full[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(0, partly[static_cast<std::size_t>(k)]) << k;
  }
  for (int k = 28; k < 40; ++k) EXPECT_EQ(full[static_cast<std::size_t>(k)], partly[static_cast<std::size_t>(k)]) << k;
  // The whole bar drained: the margin is dark where it mirrors the bar.
  for (std::int32_t column = 272; column < 296; ++column) assets.darken_column(column);
  const std::vector<int> drained = margin_columns("drained.png");
  for (int k = 2; k < 40; ++k) EXPECT_EQ(0, drained[static_cast<std::size_t>(k)]) << k;
}

}  // namespace
}  // namespace vardoke::presentation
