/*
 * Runs no game in this build: prints one line to stderr and returns exit code 1.
 */
#include "app/game_session.h"

#include <cstdio>

namespace vardoke::app {

int run_game_session(const presentation::GameOptions&) {
  std::fprintf(stderr, "vardoke: the game itself is not available in this build\n");
  return 1;
}

}  // namespace vardoke::app
