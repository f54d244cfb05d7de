// The boss view in a widescreen window (SDL's dummy driver, a forced margin of 40): the margins and
// what the bug report says of them, the widened shot, and margins that follow the arena frame so that
// the health bar drains in them too. An HD surface without the TrueType face keeps the baked bar.
#include <gtest/gtest.h>

#include <string>

#include "formats/archive_set.h"
#include "presentation/boss/arena_draw.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/sdl_fixture.h"
#include "presentation/render/render_switches.h"
#include "support/png_io.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

BossAssets level2_arena() {
  BossAssets assets;
  EXPECT_TRUE(load_boss_assets(formats::open_archive_set(testkit::shared_synthetic_game()), 2, assets));
  return assets;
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
  BossAssets assets = level2_arena();
  const systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  struct Case {
    bool hd;
    const char* aspect;
    bool active;
  };
  for (const Case& c : {Case{true, "widescreen", true}, Case{true, "keep", false}, Case{false, "widescreen", false}}) {
    LevelSurface surface(window, renderer, c.hd, c.hd ? 2 : 1, "eagle", "none.ttf", 640, 400, "/nonexistent");
    BossView view(surface, assets, fight, nullptr);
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

TEST_F(BossWide, TheBarDrainsInTheMirroredMargin) {
  BossAssets assets = level2_arena();
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  LevelSurface surface(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  ASSERT_FALSE(surface.text_loaded());
  BossView view(surface, assets, fight, nullptr);
  view.apply_logical_size("widescreen");
  ASSERT_TRUE(view.wide.active);
  testkit::TempDir dir;
  // The top rows of the right margin, 2x: the bar's rows mirrored out of the arena's right edge.
  auto margin_rows = [&](const char* name) {
    view.render([&assets](RenderTarget& t) { draw_boss_background(t, assets); });
    EXPECT_TRUE(view.present_wide_hd(true, false));
    const auto path = dir.path() / name;
    EXPECT_TRUE(view.save_screenshot(path.string(), false));
    const auto png = testkit::read_png(path);
    std::vector<std::uint8_t> rows;
    if (!png) return rows;
    EXPECT_EQ(800, png->width);
    EXPECT_EQ(400, png->height);
    for (int y = 0; y < 12; ++y) {
      const auto* row = &png->rgba[(static_cast<std::size_t>(y) * 800 + 720) * 4];
      rows.insert(rows.end(), row, row + 80 * 4);
    }
    return rows;
  };
  const auto full = margin_rows("full.png");
  // The mirror passes over black pixels to the first lit one inward: the margin changes once the
  // bar's columns are all dark.
  for (std::int32_t column = 272; column < 320; ++column) assets.darken_column(column);
  const auto drained = margin_rows("drained.png");
  ASSERT_EQ(full.size(), drained.size());
  EXPECT_NE(full, drained);
}

}  // namespace
}  // namespace vardoke::presentation
