/*
 * A gtest base in which every test of a suite shares one hidden 640x400 window and software
 * renderer. They are created once in SetUpTestSuite and destroyed in TearDownTestSuite. Between
 * tests only the logical size is reset, so any other renderer state a test leaves behind carries
 * over to the next. `read_back` returns the renderer's current output as RGBA bytes.
 */
#pragma once
// One hidden window with the software renderer for the presenting tests (SDL's dummy driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vardoke::presentation::testing {

class SdlWindow : public ::testing::Test {
 protected:
  // A failing ASSERT returns early and leaves the later pointers null, which is why teardown
  // checks each pointer before destroying it.
  static void SetUpTestSuite() {
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 640, 400, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(nullptr, renderer) << SDL_GetError();
  }
  static void TearDownTestSuite() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // A logical size of 0 by 0 turns off any logical scaling an earlier test set.
  void SetUp() override { SDL_RenderSetLogicalSize(renderer, 0, 0); }

  // What the back buffer holds, RGBA, over the whole output.
  static std::vector<std::uint8_t> read_back() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The size is computed in size_t so that w*h*4 cannot overflow int. The pitch is one row of w
    // four-byte pixels.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), w * 4);
    return out;
  }

  static inline SDL_Window* window = nullptr;
  static inline SDL_Renderer* renderer = nullptr;
};

}  // namespace vardoke::presentation::testing
