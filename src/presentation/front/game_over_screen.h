#pragma once
// The picture after a lost game: THEEND.PC1 for 144 frames (about eight seconds) with the game-over
// song, ended early by Escape or a window close (which stays here: the program goes on to the title).
#include <filesystem>
#include <string>

#include "presentation/display/window.h"
#include "presentation/front/front_archives.h"
#include "presentation/front/front_switches.h"

namespace vardoke::presentation {

class SdlAudio;

// The game-over shot presents the picture once, saves it there and returns without waiting; an
// `unthrottled` run (a scripted one) shows the frames without waiting between them.
void play_game_over(FrontArchiveSource& front, const FrontSwitches& switches, SdlAudio* audio, DisplayHandles& display, int scale,
                    const std::string& hd_profile, bool unthrottled);

}  // namespace vardoke::presentation
