#pragma once
// The loading screen and the tally as a level runner shows them, written once for the platform
// levels and lent to the boss arenas: the runner gives its screen presenter (its surface, frame time
// and pacing) and its sprite font; the HD side is used when the surface has its TrueType face.
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/display/screen_presenter.h"
#include "presentation/play/game_options.h"
#include "presentation/play/level_screens.h"
#include "presentation/play/pipeline.h"
#include "presentation/platform/text_screens.h"

namespace vardoke::presentation {

// What a runner lends its loading screen or its tally.
struct LevelTextScreen {
  ScreenPresenter* presenter = nullptr;  // shows the classic frames on the runner's surface
  DrawSpriteText draw_text;              // the runner's sprite font
  // The screen's numbered shots (VARDOKE_DUMP_LOADING, VARDOKE_DUMP_TALLY), made ready before the
  // first; empty: none.
  std::string dump_folder;
};

// "Please Wait" before a display level; `between_frames` is spare work after each paced HD frame
// (empty: none). False when the window was closed.
[[nodiscard]] bool run_loading_screen(const LevelTextScreen& screen, std::int32_t display_level,
                                      const std::function<void()>& between_frames = {});

// The tally of a display level, counting its bonus into `lives` and `score` in place. False when the
// window was closed.
[[nodiscard]] bool run_level_tally(const LevelTextScreen& screen, std::int32_t display_level, std::int32_t& lives,
                                   std::int32_t& score, const TallyAudio& audio);

// The same two screens for the runners that cannot call them (the boss arenas), over the session's
// options (read at each call: the menus may change them) and audio, with the folders of their
// numbered shots (VARDOKE_DUMP_LOADING, VARDOKE_DUMP_TALLY; empty: none).
LevelScreens make_level_screens(const GameOptions& options, const Pipeline& pipeline, const std::string& dump_loading,
                                const std::string& dump_tally);

}  // namespace vardoke::presentation
