#pragma once
// The session's loading and tally screens as the runners below it call them (the boss arenas).
#include "presentation/play/game_options.h"
#include "presentation/play/level_screens.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

// The screens over the session's options (read at each call: the menus may change them) and audio.
LevelScreens make_level_screens(const GameOptions& options, const Pipeline& pipeline);

}  // namespace vardoke::presentation
