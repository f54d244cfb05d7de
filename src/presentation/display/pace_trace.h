#pragma once
// The sub-frame trace of VARDOKE_PACE_TRACE: a "[PACE] sub=N dt=MS" line on stderr for every presented
// sub-frame of smooth motion, MS the milliseconds since the one before (0 for the first). Levels and
// boss arenas print the same lines, so their tick rates are read the same way.
#include <cstdint>

#include "presentation/display/clock.h"

namespace vardoke::presentation {

class PaceTrace {
 public:
  bool on = false;
  // After sub-frame `sub` (from 1) of a tick was presented.
  void note(std::int32_t sub, Clock& clock);

 private:
  bool once_ = false;
  std::uint32_t last_ms_ = 0;
};

}  // namespace vardoke::presentation
