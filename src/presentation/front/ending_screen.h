#pragma once
// The ending after the last level: the sprite rises over the picture with the ending song, the screen
// waits for a key, then fades to black (enhanced) or goes black (classic).
#include <filesystem>
#include <string>

#include "presentation/display/window.h"
#include "presentation/front/front_archives.h"
#include "presentation/front/front_switches.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

class SdlAudio;

// The options' smooth motion draws sub-frames between the scroll positions; enhanced ends with the
// fade; the HD profile upscales the picture. The ending shot saves scroll step N (or fade step N) and
// sets `quit`; the skip finishes the scroll at its step. An unthrottled run (a scripted one) waits for
// nothing: no delays, no key after the scroll.
void play_ending(FrontArchiveSource& front, const FrontSwitches& switches, SdlAudio* audio, DisplayHandles& display, int scale,
                 const GameOptions& options, bool& quit);

}  // namespace vardoke::presentation
