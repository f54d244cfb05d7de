// The enhanced HUD of a boss arena as the window shows it (SDL's dummy driver, a 640x400 window, HD at
// scale 2 with the TrueType face), against golden pictures: in enhanced mode and in widescreen (a
// forced margin of 40), during the fight and in the level-2 victory. "LIVES:" and "ENERGY" stand on
// the bar's rows; in the level-2 victory "LIVES:" stands without its number.
// VARDOKE_UPDATE_GOLDENS=1 rewrites the pictures; a mismatch writes the actual picture beside its golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "presentation/boss/boss_victory.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/sdl_fixture.h"
#include "presentation/render/render_switches.h"
#include "support/golden_switch.h"
#include "support/png_io.h"
#include "support/synthetic_boss_assets.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

std::filesystem::path golden_dir() { return std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests/presentation/boss/goldens"; }

void expect_golden(const std::vector<std::uint8_t>& rgba, int width, int height, const std::string& name) {
  const testkit::RgbaPicture actual{rgba, width, height};
  const auto path = golden_dir() / (name + ".png");
  if (testkit::updating_goldens()) {
    std::filesystem::create_directories(golden_dir());
    ASSERT_TRUE(testkit::write_png(path, actual));
    return;
  }
  const auto golden = testkit::read_png(path);
  ASSERT_TRUE(golden.has_value()) << path;
  if (golden->rgba != actual.rgba) {
    static_cast<void>(testkit::write_png(golden_dir() / (name + "-actual.png"), actual));
    ADD_FAILURE() << name << " differs from its golden";
  }
}

class BossHud : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
    render_switches.ws_force_margin = "40";
    render_switches.ws_force_margin_set = true;
  }
  void TearDown() override { render_switches = RenderSwitches{}; }
};

TEST_F(BossHud, EnhancedAndWidescreenMatchTheirGoldens) {
  struct Shot {
    const char* name;
    const char* aspect;
    bool victory;
  };
  const Shot shots[] = {{"hud_enhanced_x2_fight", "keep", false},
                        {"hud_enhanced_x2_l2_victory", "keep", true},
                        {"hud_widescreen_fight", "widescreen", false},
                        {"hud_widescreen_l2_victory", "widescreen", true}};
  for (const Shot& shot : shots) {
    BossAssets assets = testkit::synthetic_boss_assets(2);
    ASSERT_FALSE(assets.arena_frame.empty());
    systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
    fight.l2.health_bar_end = 300;  // a bar drained part of the way
    std::int32_t victory_frame = 0;
    const BossOps ops = make_boss_ops(fight, assets, victory_frame, false);
    LevelSurface surface(window, renderer, true, 2, "eagle", "FreckleFace-Regular.ttf", 640, 400,
                         std::string(VARDOKE_TEST_SOURCE_DIR) + "/assets");
    ASSERT_TRUE(surface.text_loaded());
    BossViewDeps deps;
    deps.assets = &assets;
    deps.fight = &fight;
    deps.draw = ops.draw_actors;
    BossView view(surface, deps);
    view.apply_logical_size(shot.aspect);
    if (shot.victory) {
      BossRunResult result;
      BossEnding ending;
      ending.view = &view;
      ending.assets = &assets;
      ending.fight = &fight;
      ending.result = &result;
      ending.unthrottled = true;
      play_l2_victory(ending, victory_frame);
      ASSERT_FALSE(result.to_title) << shot.name;
    } else {
      view.render(ops.draw_tick);
      view.presenter.present_frame(false);
    }
    // The whole window, letterbox bars included.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    expect_golden(read_back(), 640, 400, shot.name);
  }
}

}  // namespace
}  // namespace vardoke::presentation
