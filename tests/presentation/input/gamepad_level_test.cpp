// A controller plays: a whole session runs a level of the synthetic game with a virtual controller
// whose d-pad is held, and the player walks that way.
#include <gtest/gtest.h>

#include <fstream>

#include "presentation/session/game_session.h"
#include "presentation/input/virtual_pad.h"
#include "support/scoped_env.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

const std::filesystem::path& game_dir() {
  return testkit::shared_synthetic_game();
}

// The player's x in the last line of a trace.
int last_player_x(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  const std::string key = "\"player_x\":";
  const std::size_t at = last.find(key);
  if (at == std::string::npos) return -1;
  return std::stoi(last.substr(at + key.size()));
}

// Plays the frames of a level with a controller holding this d-pad button (none: no controller).
int player_x_after(int level, int frames, std::optional<SDL_GameControllerButton> held) {
  testkit::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  testkit::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  // SDL drops controller input while the program has windows and none has the keyboard focus, and
  // the dummy driver never gives its window the focus a player's window has.
  testkit::ScopedEnv background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  testkit::TempDir dir;
  GameOptions options;
  options.game_dir = game_dir();
  options.start_level = level;
  options.play_frames = frames;
  options.music_device = "none";
  options.sfx_backend = "none";
  options.unthrottled = true;
  options.trace = (dir.path() / "trace.jsonl").string();
  EXPECT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
  std::optional<testkit::VirtualPad> pad;
  if (held) {
    pad.emplace();
    EXPECT_TRUE(pad->attached()) << SDL_GetError();
    pad->set_button(*held, true);
  }
  EXPECT_EQ(0, run_game_session(options));
  if (pad) pad->forget();  // the session has shut SDL down, and the controller with it
  return last_player_x(options.trace);
}

struct LevelRun {
  int level;
  int frames;
};

class GamepadLevel : public ::testing::TestWithParam<LevelRun> {};

TEST_P(GamepadLevel, TheDpadWalksThePlayer) {
  const auto [level, frames] = GetParam();
  const int still = player_x_after(level, frames, std::nullopt);
  ASSERT_GE(still, 0);
  EXPECT_GT(player_x_after(level, frames, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), still);
  EXPECT_LT(player_x_after(level, frames, SDL_CONTROLLER_BUTTON_DPAD_LEFT), still);
}

// A platform level and a boss arena (whose hero drops in for some 45 ticks first): both samplers
// read the controller.
INSTANTIATE_TEST_SUITE_P(Levels, GamepadLevel, ::testing::Values(LevelRun{1, 12}, LevelRun{2, 60}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace vardoke::presentation
