#include "presentation/display/quit_wait.h"

#include <SDL.h>

#include <algorithm>

#include "presentation/display/quit_latch.h"

namespace vardoke::presentation {

bool wait_unless_stopped(Clock& clock, std::uint32_t ms, const std::function<bool()>& stop) {
  const std::uint32_t started = clock.milliseconds();
  for (;;) {
    // Unsigned differences: a tick count that wraps during the wait still measures it.
    const std::uint32_t spent = clock.milliseconds() - started;
    if (spent >= ms) return true;
    if (stop && stop()) return false;
    clock.delay(std::min(ms - spent, kWaitSliceMs));
  }
}

bool quit_arrived() {
  SDL_PumpEvents();
  return quit_latched();
}

bool wait_unless_quit(std::uint32_t ms) { return wait_unless_stopped(process_clock(), ms, quit_arrived); }

}  // namespace vardoke::presentation
