#pragma once
// The boss arenas (internal levels 2, 4 and 6) in the window: loading, the fight one game tick per DOS
// timer tick, the victory sequence, the fade and the tally.
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

// How a fight ended; all false means the player ran out of lives or the arena did not load.
struct BossRunResult {
  bool won = false;
  bool to_title = false;
  bool restart = false;
  bool quit_program = false;
  // The arena or the replay did not read (the reason is printed): the run ends with a failure code.
  bool failed = false;
};

// Plays the arena of an internal level. On return the carried state holds the fight's lives and score
// (untouched when the arena did not load).
BossRunResult run_boss_level(GameOptions& options, int internal_level, CarriedState& carried, Pipeline& pipeline);

}  // namespace vardoke::presentation
