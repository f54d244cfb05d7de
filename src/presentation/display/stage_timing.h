#pragma once
// Stage timers for code whose frame statistics may be absent: a null or disabled FrameStats times
// nothing and never reads the clock.
#include "presentation/display/frame_stats.h"

namespace vardoke::presentation {

// The statistics to hand a StageTimer: `stats`, or an idle instance when there are none.
inline FrameStats& stats_or_idle(FrameStats* stats) {
  static FrameStats idle;
  return stats != nullptr ? *stats : idle;
}

// The accumulator `field` of `stats` when they are on, else null.
inline double* stage(FrameStats* stats, double FrameStats::*field) {
  return stats != nullptr && stats->enabled ? &(stats->*field) : nullptr;
}

// Times a scope into `field` of `stats` when they are on.
class StageScope {
 public:
  StageScope(FrameStats* stats, double FrameStats::*field) : timer_(stage(stats, field), stats_or_idle(stats)) {}

 private:
  StageTimer timer_;
};

}  // namespace vardoke::presentation
