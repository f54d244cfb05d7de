#pragma once
// The title sequence before each game: the intro pictures with the title song, then the main menu
// over BULLE.PC1. Results go back through the context: the display level to start, a loaded save, or
// quit.
#include <cstdint>
#include <optional>

#include "enhance/hd_profiles.h"
#include "presentation/level/save_state.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"
#include "presentation/front/front_archives.h"
#include "presentation/front/front_switches.h"

namespace vardoke::presentation {

struct TitleMenuCtx {
  Pipeline* pipeline = nullptr;
  GameOptions* options = nullptr;               // the session's copy
  const GameOptions* source_options = nullptr;  // the caller's: game folder and save path
  enhance::HdOutput* output = nullptr;  // the session's HD flag and render scale
  std::int32_t* display_level = nullptr;  // set by "start game" and "continue"
  bool* quit = nullptr;
  std::optional<SaveState>* loaded_save = nullptr;  // set by "continue"
  bool save_loaded = false;
  // Out: the title waited for the player (a key, a window close or the menu). A title that could not
  // wait would hand over to the game at once, so returning to it would loop without end.
  bool waited_for_player = false;
  FrontArchiveSource* front = nullptr;  // the session's FILESA pair, read once
  const FrontSwitches* switches = nullptr;  // the program's; null: none is set
  // Out: the main menu's picture was asked for and could not be taken (no menu, or the file could
  // not be written); the run ends with `quit` and a failure's exit code.
  bool failed = false;
};

// The main-menu shot (or a menu script) skips the intro; the shot saves the first menu frame
// and quits. Without BULLE.PC1, the sprite font or a menu model the title ends after the intro, and
// the game starts; with the shot asked for, the run ends instead.
void run_title(TitleMenuCtx& ctx);

}  // namespace vardoke::presentation
