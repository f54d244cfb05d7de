#pragma once
// The settings that change at once, without a rebuild: fullscreen, the output filter and the two
// volumes.
#include <string>

struct SDL_Window;

namespace vardoke::presentation {

class SdlAudio;

// Applies one of the four keys; false, doing nothing, for any other key and for fullscreen without a
// window or a volume without an audio system. Only "1" means fullscreen; only "sharp" the sharp filter.
[[nodiscard]] bool apply_live_setting(const std::string& key, const std::string& value, SdlAudio* audio,
                                      SDL_Window* window, bool enhanced);

// A volume text as a percentage: leading blanks skipped, the longest number at the start read in any
// locale, the rest ignored. 100 for a text that does not start with a finite number.
float parse_volume_percent(const std::string& text);

}  // namespace vardoke::presentation
