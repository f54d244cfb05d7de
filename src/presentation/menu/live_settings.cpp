/*
 * Applies the settings that take effect without a rebuild, directly on the window, the output
 * filter flag or the audio mixer. It also parses the volume percentages those settings carry.
 */
#include "presentation/menu/live_settings.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

#include "presentation/audio/sdl_audio.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {

float parse_volume_percent(const std::string& text) {
  constexpr float kFull = 100.0f;
  const char* first = text.data();
  const char* last = first + text.size();
  // These are the six blank characters that isspace accepts in the C locale.
  while (first != last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
                           *first == '\f' || *first == '\v')) {
    ++first;
  }
  // std::from_chars does not accept a leading plus sign, so it is skipped here first.
  if (first != last && *first == '+') ++first;  // a sign the settings file may hold
  float value = 0.0f;
  const auto [end, error] = std::from_chars(first, last, value);
  // For example, " 75.5%" gives 75.5, while "abc" and "nan" both give 100.
  if (error != std::errc{} || end == first || !std::isfinite(value)) return kFull;
  return value;
}

bool apply_live_setting(const std::string& key, const std::string& value, SdlAudio* audio, SDL_Window* window,
                        bool enhanced) {
  if (key == "fullscreen" && window != nullptr) {
    // Any value other than "1", including an empty one, makes the window windowed.
    SDL_SetWindowFullscreen(window, value == "1" ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return true;
  }
  if (key == "output_filter") {
    // Any value other than "sharp" clears the flag.
    sharp_output = value == "sharp";
    return true;
  }
  if (key == "music_volume" && audio != nullptr) {
    // The percentage is divided by 100, so 75 gives 0.75 and 150 gives 1.5; nothing clamps it
    // here. The sfx argument is passed as -1.
    audio->set_mix(enhanced, parse_volume_percent(value) / 100.0f, -1.0f);
    return true;
  }
  if (key == "sfx_volume" && audio != nullptr) {
    audio->set_mix(enhanced, -1.0f, parse_volume_percent(value) / 100.0f);
    return true;
  }
  return false;
}

}  // namespace vardoke::presentation
