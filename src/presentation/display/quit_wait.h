#pragma once
// Waits longer than a frame (the music's fade steps, the level-2 victory's slow frames) that still end
// within a frame of a close or a SIGTERM or SIGINT: the wait is cut into slices of at most a tick and
// the stop rule is asked before each.
#include <cstdint>
#include <functional>

#include "core/tick_ms.h"
#include "presentation/display/clock.h"

namespace vardoke::presentation {

// The longest slice a wait sleeps without asking whether to stop: one tick.
inline constexpr std::uint32_t kWaitSliceMs = static_cast<std::uint32_t>(core::kTickMs);

// Waits `ms` milliseconds of `clock` in slices of at most kWaitSliceMs, asking `stop` before each
// slice: false as soon as it answers true (the rest is not waited), true once the time has passed.
// A wait that is not stopped lasts as long as one delay of `ms` would.
[[nodiscard]] bool wait_unless_stopped(Clock& clock, std::uint32_t ms, const std::function<bool()>& stop);

// Whether a close or a signal has come: the system's events are pumped into the queue, where the quit
// latch sees a close (SDL turns a SIGTERM or SIGINT into one there), and none is taken out of it, so
// keys pressed meanwhile stay for the screen's own poll. Main thread only.
[[nodiscard]] bool quit_arrived();

// wait_unless_stopped on the process clock, stopped by quit_arrived.
[[nodiscard]] bool wait_unless_quit(std::uint32_t ms);

}  // namespace vardoke::presentation
