#include "presentation/session/title_screens.h"

namespace vardoke::presentation {

void run_title(TitleMenuCtx&) {}

void play_game_over(const GameOptions&, Pipeline&) {}

void play_ending(const GameOptions&, Pipeline&, bool&) {}

}  // namespace vardoke::presentation
