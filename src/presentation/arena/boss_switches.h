#pragma once
// A fight's test and capture switches, read once by the program or tool that starts the fight.
#include <cstdint>
#include <limits>

#include "core/env_text.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kNeverFrame = std::numeric_limits<std::int32_t>::max();

struct BossSwitches {
  std::int32_t force_win = kNeverFrame;         // VARDOKE_FORCE_WIN: won once the counter reaches it
  std::int32_t force_l4_rideoff = kNeverFrame;  // VARDOKE_FORCE_L4_RIDEOFF: level 4 rides off from then
  bool log_l2_spawn = false;                    // VARDOKE_LOG_L2_SPAWN: a line per projectile start
};

// Through `lookup` (the program passes std::getenv; tests pass a table).
BossSwitches read_boss_switches(const core::EnvLookup& lookup);

}  // namespace vardoke::presentation
