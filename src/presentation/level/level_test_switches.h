#pragma once
// The switches a platform level takes for tests and captures, read once by the program or tool that
// runs it (the windowed runner takes them into its own record, the headless run into its fields).
#include <cstdint>
#include <optional>
#include <string>

#include "core/env_text.h"
#include "presentation/level/level_loading.h"

namespace vardoke::presentation {

struct LevelTestSwitches {
  std::int32_t force_level_complete = -1;  // VARDOKE_FORCE_LEVEL_COMPLETE: the frame the level ends
  std::int32_t force_food = -1;            // VARDOKE_FORCE_FOOD: the food count at the start
  bool force_level3_descent = false;       // VARDOKE_FORCE_L3_DESCENT
  std::optional<StartPosition> start_xy;   // VARDOKE_START_XY
  std::string draw_log;                    // VARDOKE_DRAW_LOG: a file, or empty
  std::string dump_transition;             // VARDOKE_DUMP_TRANSITION: a folder, or empty
};

// Through `lookup` (the program passes std::getenv; tests pass a table).
LevelTestSwitches read_level_test_switches(const core::EnvLookup& lookup);

}  // namespace vardoke::presentation
