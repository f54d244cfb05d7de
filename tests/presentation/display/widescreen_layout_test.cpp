/*
 * Checks how a WidescreenPresenter sizes itself against a real SDL window and a LevelSurface. The
 * presenter reads the aspect through a pointer to the fixture's string, so a test switches aspect
 * by changing that string and calling update_layout. The global render_switches are reset before
 * and after each test, so a forced margin set by one test cannot reach another. The tests cover a
 * forced margin, falling back when the window is narrow, a classic surface, and the HUD cache key.
 */
#include "presentation/display/widescreen/widescreen_presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "presentation/display/level_surface.h"
#include "presentation/render/render_switches.h"
#include "sdl_fixture.h"

namespace vardoke::presentation {
namespace {

class WidescreenLayout : public testing::SdlWindow {
 protected:
  void SetUp() override {
    SdlWindow::SetUp();
    render_switches = RenderSwitches{};
  }
  void TearDown() override { render_switches = RenderSwitches{}; }

  // The shell holds pointers to the surface and to aspect, so both must outlive the presenter that
  // is returned.
  std::unique_ptr<WidescreenPresenter> make(LevelSurface& surface) {
    WidescreenShellCtx shell;
    shell.surface = &surface;
    shell.aspect = &aspect;
    return std::make_unique<WidescreenPresenter>(std::move(shell));
  }
  std::string aspect = "widescreen";
};

TEST_F(WidescreenLayout, ForcedMarginWidensTheLogicalSizeUntilTheAspectChanges) {
  render_switches.ws_force_margin = "40";
  render_switches.ws_force_margin_set = true;
  LevelSurface surface(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  auto ws = make(surface);
  EXPECT_TRUE(ws->active);
  EXPECT_EQ(40, ws->margin);
  // A forced margin of 40 widens the native 320-column canvas by 40 on each side, giving 400.
  EXPECT_EQ(400, ws->canvas_width);
  ws->update_layout();  // same output size: nothing to do
  aspect = "4:3";
  ws->update_layout();
  EXPECT_FALSE(ws->active);
  EXPECT_EQ(0, ws->margin);
  EXPECT_EQ(320, ws->canvas_width);
  EXPECT_EQ(640, surface.logical.width);
  // With 4:3 and scale 2, the logical size becomes 320 × 2 by 240 × 2 = 640 by 480.
  EXPECT_EQ(480, surface.logical.height);
  aspect = "widescreen";
  ws->update_layout();
  EXPECT_TRUE(ws->active);
  // Widening again gives 400 columns at scale 2, which is 800 by 400; SDL's own logical size must
  // match it.
  EXPECT_EQ(800, surface.logical.width);
  EXPECT_EQ(400, surface.logical.height);
  int lw = 0;
  int lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  EXPECT_EQ(800, lw);
  EXPECT_FALSE(ws->panorama_available());
}

TEST_F(WidescreenLayout, NarrowWindowSaysSoOncePerPresenter) {
  LevelSurface surface(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  ::testing::internal::CaptureStderr();
  auto ws = make(surface);
  aspect = "keep";
  ws->update_layout();
  aspect = "widescreen";
  ws->update_layout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ws->active);
  // The notice must start the captured text, and finding the same place from both ends proves it
  // was printed only once across both layout passes.
  EXPECT_EQ(0u, err.find("widescreen: this window is 640x400 (aspect 1.60)"));
  EXPECT_EQ(err.find("widescreen: this window"), err.rfind("widescreen: this window"));
}

TEST_F(WidescreenLayout, ClassicSurfaceNeverWidens) {
  render_switches.ws_force_margin = "40";
  render_switches.ws_force_margin_set = true;
  // The third argument false makes a classic surface, which must stay 320 wide even with a margin
  // forced.
  LevelSurface surface(window, renderer, false, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  auto ws = make(surface);
  EXPECT_FALSE(ws->active);
  EXPECT_EQ(320, ws->canvas_width);
}

TEST_F(WidescreenLayout, HudKeyFollowsTheOverlayKey) {
  LevelSurface surface(window, renderer, true, 2, "eagle", "none.ttf", 640, 400, "/nonexistent");
  auto ws = make(surface);
  EnhancedHudLayout layout;
  layout.texts.push_back({1, 2, "Score", 1, 2, 3});
  // Without an overlay_key callback the key is 0, which the HUD takes as redrawing on every pass.
  EXPECT_EQ(0u, ws->hud_key(layout, 640, 400));  // no overlay key: redraw every pass
  ws->shell.overlay_key = [] { return std::uint64_t{5}; };
  // Once a callback exists, the key is hud_overlay_key built from its value 5, the layout, the 640
  // by 400 size, offset 0 and the 320-wide canvas.
  EXPECT_EQ(hud_overlay_key(5, layout, 640, 400, 0, 320), ws->hud_key(layout, 640, 400));
}

}  // namespace
}  // namespace vardoke::presentation
