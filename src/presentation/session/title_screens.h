#pragma once
// The screens outside the levels: the title with its menu, the game-over screen and the ending. This
// build does not have them yet: the title hands over at once (the game starts at level 1) and the
// end screens show nothing.
#include <cstdint>

#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

// Whether there is a title to return to after a pass. Without one a pass that returned to the title
// would start the next pass at once, for ever: the session ends after its first pass instead.
inline constexpr bool kTitleScreenAvailable = false;

struct TitleMenuCtx {
  Pipeline* pipeline = nullptr;
  GameOptions* options = nullptr;
  std::int32_t* display_level = nullptr;  // set by "start game" and "continue"
  bool* quit = nullptr;
};

void run_title(TitleMenuCtx& ctx);
void play_game_over(const GameOptions& options, Pipeline& pipeline);
void play_ending(const GameOptions& options, Pipeline& pipeline, bool& quit);

}  // namespace vardoke::presentation
