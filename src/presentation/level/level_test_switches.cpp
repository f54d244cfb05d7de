/*
 * Reads every test switch once through the given lookup, and leaves -1, false, none or empty for
 * any switch that is not set.
 */
#include "presentation/level/level_test_switches.h"

#include "core/env_text.h"

namespace vardoke::presentation {

LevelTestSwitches read_level_test_switches(const core::EnvLookup& lookup) {
  LevelTestSwitches s;
  s.force_level_complete = core::env_int(lookup, "VARDOKE_FORCE_LEVEL_COMPLETE", -1);
  s.force_food = core::env_int(lookup, "VARDOKE_FORCE_FOOD", -1);
  // Only presence counts here: any value turns the descent on.
  s.force_level3_descent = lookup("VARDOKE_FORCE_L3_DESCENT") != nullptr;
  s.start_xy = parse_start_position(lookup("VARDOKE_START_XY"));
  s.draw_log = core::env_value(lookup, "VARDOKE_DRAW_LOG").value_or("");
  s.dump_transition = core::env_value(lookup, "VARDOKE_DUMP_TRANSITION").value_or("");
  return s;
}

}  // namespace vardoke::presentation
