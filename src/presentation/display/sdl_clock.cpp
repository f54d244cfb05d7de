/*
 * Forwards the Clock interface to SDL's counter, tick count and delay, and keeps the process-wide
 * clock pointer, which starts at the SDL clock and can be swapped.
 */
#include "presentation/display/sdl_clock.h"

#include <SDL.h>

namespace vardoke::presentation {

std::uint64_t SdlClock::counter() { return SDL_GetPerformanceCounter(); }
std::uint64_t SdlClock::frequency() { return SDL_GetPerformanceFrequency(); }
std::uint32_t SdlClock::milliseconds() { return SDL_GetTicks(); }
void SdlClock::delay(std::uint32_t ms) { SDL_Delay(ms); }

namespace {
SdlClock sdl_clock;
Clock* current_clock = &sdl_clock;
}  // namespace

Clock& process_clock() { return *current_clock; }
// A null clock puts the SDL clock back.
void set_process_clock(Clock* clock) { current_clock = clock != nullptr ? clock : &sdl_clock; }

}  // namespace vardoke::presentation
