/*
 * Prints a pace line per call while `on`; the first call reports dt 0, and later calls report the
 * milliseconds since the previous one.
 */
#include "presentation/display/pace_trace.h"

#include <cstdio>

namespace vardoke::presentation {

void PaceTrace::note(std::int32_t sub, Clock& clock) {
  if (!on) return;
  const std::uint32_t now = clock.milliseconds();
  // Unsigned subtraction keeps dt right when the millisecond count wraps.
  const std::uint32_t dt = once_ ? now - last_ms_ : 0;
  once_ = true;
  last_ms_ = now;
  std::fprintf(stderr, "[PACE] sub=%d dt=%u\n", sub, static_cast<unsigned>(dt));
}

}  // namespace vardoke::presentation
