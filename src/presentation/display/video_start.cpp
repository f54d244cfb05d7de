/*
 * Starts SDL's video subsystem. It first tries the driver named by SDL_VIDEODRIVER, or SDL's own
 * choice, and rejects a headless driver that SDL picked without being asked. If that fails it
 * tries each listed driver except the headless ones, pointing SDL_VIDEODRIVER at each in turn.
 * When none starts, the variable is restored or unset and false is returned; on success the chosen
 * driver is printed.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "presentation/display/window.h"

namespace vardoke::presentation {
namespace {

// Drivers that start without showing anything: never chosen unless SDL_VIDEODRIVER names them.
bool headless_driver(const char* name) {
  // Exact, case-sensitive name matches.
  return std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "evdev") == 0;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool names_driver(const std::string& requested, std::string_view name) {
  // For example, "x11,wayland" checked for "wayland" fails on "x11", drops "x11," and matches the
  // rest; with no comma left, substr takes the whole remainder.
  std::string_view rest = requested;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

// SDL picks an invisible driver by itself when no display answers: a window there would play unseen.
bool started_visible(const std::string& requested) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A null driver counts as visible, and a headless driver is kept when the request named it.
  // Otherwise video is shut down, so the next SDL_InitSubSystem starts fresh.
  if (driver == nullptr || !headless_driver(driver) || names_driver(requested, driver)) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

}  // namespace

bool init_video(Uint32 extra_flags) {
  const Uint32 flags = extra_flags | SDL_INIT_VIDEO;
  const char* env = SDL_getenv("SDL_VIDEODRIVER");
  const std::string requested = env != nullptr ? env : "";
  bool started = SDL_InitSubSystem(flags) == 0;
  // The first error is saved before later attempts overwrite SDL's error text.
  const std::string first_error = started ? std::string() : SDL_GetError();
  if (started) started = started_visible(requested);
  if (!started) {
    if (!requested.empty()) {
      std::fprintf(stderr, "video: driver %s did not start (%s); trying each\n", requested.c_str(),
                   first_error.c_str());
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (name == nullptr || headless_driver(name)) continue;
      // Setting the variable makes SDL_InitSubSystem try this driver alone.
      SDL_setenv("SDL_VIDEODRIVER", name, 1);
      started = SDL_InitSubSystem(flags) == 0 && started_visible(name);
    }
    if (!started) {
      if (requested.empty()) {
        ::unsetenv("SDL_VIDEODRIVER");
        std::fprintf(stderr, "video: no display to show the window on (SDL_VIDEODRIVER=offscreen runs unseen)\n");
      } else {
        SDL_setenv("SDL_VIDEODRIVER", requested.c_str(), 1);
        std::fprintf(stderr, "video: no driver started: %s\n", first_error.c_str());
      }
      return false;
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::printf("video: driver %s\n", driver != nullptr ? driver : "?");
  // Flushed so the line is written at once even when stdout is buffered.
  std::fflush(stdout);
  return true;
}

}  // namespace vardoke::presentation
