// The stop rule in one process: a close latches as it enters the queue, whoever drains it, and every
// kind of screen loop then answers "closed"; the game-over picture and the ending return at once.
#include "presentation/display/quit_latch.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>

#include "presentation/display/present.h"
#include "presentation/display/window.h"
#include "presentation/front/ending_screen.h"
#include "presentation/front/game_over_screen.h"
#include "presentation/front/screen_input.h"
#include "presentation/menu/fades.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

class QuitLatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
    display_.window = SDL_CreateWindow("q", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, display_.window) << SDL_GetError();
    display_.renderer = SDL_CreateRenderer(display_.window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(nullptr, display_.renderer) << SDL_GetError();
  }
  void TearDown() override {
    if (display_.renderer != nullptr) SDL_DestroyRenderer(display_.renderer);
    if (display_.window != nullptr) SDL_DestroyWindow(display_.window);
    SDL_Quit();
  }
  static void close_window() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  // Another loop takes the close out of the queue and drops it.
  static void drain() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
  }
  DisplayHandles display_;
};

TEST_F(QuitLatchTest, ACloseLatchesOnlyWhileALatchLivesAndStaysAfterItWasDrained) {
  close_window();
  drain();
  latch_quit();
  EXPECT_FALSE(quit_latched());  // nobody watches: single screens and tools are not ended
  {
    const QuitLatch latch;
    EXPECT_FALSE(quit_latched());
    close_window();
    EXPECT_TRUE(quit_latched());  // at once, before anyone drains it
    drain();
    EXPECT_TRUE(quit_latched());
  }
  EXPECT_FALSE(quit_latched());
  const QuitLatch again;
  EXPECT_FALSE(quit_latched());
  latch_quit();
  EXPECT_TRUE(quit_latched());
}

TEST_F(QuitLatchTest, EveryPumpAnswersClosedAfterACloseAnotherLoopDrained) {
  struct Case {
    const char* what;
    std::function<bool(SDL_Window*)> closed;
  } cases[] = {
      {"blocking screens", [](SDL_Window* w) { return !pump_window_events(w); }},
      {"front screens", [](SDL_Window* w) { return poll_screen_input(w) == ScreenInput::Closed; }},
      {"pictures and fades", [](SDL_Window*) { return poll_skip_key() == SkipKey::Closed; }},
  };
  for (const Case& c : cases) {
    const QuitLatch latch;
    EXPECT_FALSE(c.closed(display_.window)) << c.what;
    close_window();
    drain();
    EXPECT_TRUE(c.closed(display_.window)) << c.what;
    EXPECT_TRUE(c.closed(display_.window)) << c.what << ", asked again";
  }
}

// How many frames a screen showed: each present dumps the back buffer (at most 60 a second, and these
// screens present 18 or 55 ms apart), so the count holds whatever the machine's load.
std::size_t frames_shown(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") ++n;
  }
  return n;
}

TEST_F(QuitLatchTest, TheGameOverPictureAndTheEndingReturnOnAClose) {
  const auto& game = testkit::shared_synthetic_game();
  struct Case {
    const char* what;
    std::function<void()> show;
  } cases[] = {
      {"game over", [&] {
         FrontArchiveSource front(game);
         play_game_over(front, FrontSwitches{}, nullptr, display_, 1, "native", false);
       }},
      {"ending", [&] {
         bool quit = false;
         FrontArchiveSource front(game);
         GameOptions options;
         options.hd_profile = "native";
         play_ending(front, FrontSwitches{}, nullptr, display_, 1, options, quit);
       }},
  };
  for (const Case& c : cases) {
    const testkit::TempDir dumps;
    configure_present({dumps.path().string(), 0});
    const QuitLatch latch;
    close_window();
    drain();
    c.show();
    configure_present({});
    // One frame at most; the game-over picture alone shows 144, and the ending would wait for a key
    // that never comes (the test's time limit ends that).
    EXPECT_LE(frames_shown(dumps.path()), 1u) << c.what;
  }
}

}  // namespace
}  // namespace vardoke::presentation
