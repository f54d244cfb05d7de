#pragma once
#include "presentation/session/game_options.h"

namespace vardoke::app {

// Runs the game with the built options; returns the process exit code.
int run_game_session(const presentation::GameOptions& options);

}  // namespace vardoke::app
