// The key names resolve to key codes through SDL's keyboard map, which exists once video has started:
// the programs start it before any key table is built, and so do these tests (dummy driver).
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

class SdlVideo : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SdlVideo);

}  // namespace
