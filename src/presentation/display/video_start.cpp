#include <cstdio>
#include <cstring>
#include <string>

#include "presentation/display/window.h"

namespace vardoke::presentation {
namespace {

// Drivers that start without showing anything: never chosen by the fallback.
bool headless_driver(const char* name) {
  return std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "evdev") == 0;
}

}  // namespace

bool init_video(Uint32 extra_flags) {
  const Uint32 flags = extra_flags | SDL_INIT_VIDEO;
  if (SDL_InitSubSystem(flags) != 0) {
    const std::string first_error = SDL_GetError();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    std::fprintf(stderr, "video: driver %s did not start (%s); trying each\n",
                 requested != nullptr ? requested : "(default)", first_error.c_str());
    bool started = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (name == nullptr || headless_driver(name)) continue;
      SDL_setenv("SDL_VIDEODRIVER", name, 1);
      started = SDL_InitSubSystem(flags) == 0;
    }
    if (!started) {
      std::fprintf(stderr, "video: no driver started: %s\n", first_error.c_str());
      return false;
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::printf("video: driver %s\n", driver != nullptr ? driver : "?");
  std::fflush(stdout);
  return true;
}

}  // namespace vardoke::presentation
