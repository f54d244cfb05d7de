/*
 * Reads the fight's test switches through `lookup`; the spawn log is on whenever the variable
 * exists, even when it is empty.
 */
#include "presentation/arena/boss_switches.h"

#include "core/env_text.h"

namespace vardoke::presentation {

BossSwitches read_boss_switches(const core::EnvLookup& lookup) {
  BossSwitches s;
  s.force_win = core::env_int(lookup, "VARDOKE_FORCE_WIN", kNeverFrame);
  s.force_l4_rideoff = core::env_int(lookup, "VARDOKE_FORCE_L4_RIDEOFF", kNeverFrame);
  s.log_l2_spawn = lookup("VARDOKE_LOG_L2_SPAWN") != nullptr;
  return s;
}

}  // namespace vardoke::presentation
