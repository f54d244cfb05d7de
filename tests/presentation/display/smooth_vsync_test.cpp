// Vsync for smooth motion. The refusals run anywhere; turning vsync on needs an accelerated renderer,
// which the Xvfb run of this program has (SDL_VIDEODRIVER=dummy skips that case).
#include "presentation/display/smooth_vsync.h"

#include <gtest/gtest.h>

#include <cstring>

#include "presentation/render/render_switches.h"
#include "sdl_fixture.h"

namespace vardoke::presentation {
namespace {

class SmoothVsync : public testing::SdlWindow {
 protected:
  void TearDown() override { render_switches = RenderSwitches{}; }
};

TEST_F(SmoothVsync, RefusedWithoutSmoothMotionRendererOrWhenSwitchedOff) {
  EXPECT_FALSE(enable_smooth_vsync(renderer, false, false, false));
  EXPECT_FALSE(enable_smooth_vsync(nullptr, true, false, false));
  EXPECT_FALSE(enable_smooth_vsync(renderer, true, true, false));  // smooth_vsync "off" outside kmsdrm
  EXPECT_FALSE(enable_smooth_vsync(renderer, true, false, true));  // an unthrottled run
  render_switches.no_vsync = true;
  EXPECT_FALSE(enable_smooth_vsync(renderer, true, false, false));
}

TEST(SmoothVsyncXvfb, OnForTheAcceleratedRenderer) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "needs a real X server (the xvfb test runs it)";
  }
  SDL_Window* window = SDL_CreateWindow("vsync", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
  ASSERT_NE(nullptr, window) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  ASSERT_NE(nullptr, renderer) << SDL_GetError();
  EXPECT_TRUE(enable_smooth_vsync(renderer, true, false, false));
  SDL_RendererInfo info{};
  ASSERT_EQ(0, SDL_GetRendererInfo(renderer, &info));
  EXPECT_NE(0u, info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vardoke::presentation
