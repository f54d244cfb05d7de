#pragma once
// The boss arenas (internal levels 2, 4 and 6). This build does not have them: the runner says so
// and returns a result with every flag false, which the session counts as a lost fight.
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

struct BossRunResult {
  bool won = false;
  bool to_title = false;
  bool restart = false;
  bool quit_program = false;
};

BossRunResult run_boss_level(GameOptions& options, int internal_level, CarriedState& carried, Pipeline& pipeline);

}  // namespace vardoke::presentation
