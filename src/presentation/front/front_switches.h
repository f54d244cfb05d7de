#pragma once
// The front screens' capture switches, read once where the program starts and handed down.
#include <cstdint>
#include <optional>
#include <string>

#include "core/env_text.h"

namespace vardoke::presentation {

struct FrontSwitches {
  std::optional<std::string> mainmenu_shot;  // VARDOKE_MAINMENU_SHOT: the first menu frame's picture, then quit
  std::optional<std::string> gameover_shot;  // VARDOKE_GAMEOVER_SHOT: the game-over picture, then return
  std::optional<std::string> ending_shot;    // VARDOKE_ENDING_SHOT: a scroll or fade step's picture, then quit
  std::int32_t ending_shot_step = 0;         // VARDOKE_ENDING_SHOT_FRAME: the step saved
  std::int32_t ending_skip = -1;             // VARDOKE_ENDING_SKIP: the step the scroll finishes at
};

FrontSwitches read_front_switches(const core::EnvLookup& lookup);

}  // namespace vardoke::presentation
