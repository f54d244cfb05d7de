#pragma once
// The second half of a platform-level tick: carriers, falling off the screen, the bounds and exits of
// caves and secret areas, each level's screen edges and exits, and the warps of levels 3 and 7. The
// rules only change the screen number and raise `screen_changed`; the runner enters the new screen.
#include <cstdint>

#include "systems/systems_state.h"

namespace vardoke::systems {

// A level-1 entrance into a secret area: standing on `screen` left of `x_below` and below `y_above`.
struct SecretEntrance {
  std::int32_t screen = 0;
  std::int32_t x_below = 0;
  std::int32_t y_above = 0;
  std::int32_t secret_index = 0;
  std::int32_t return_screen = 0;
  std::int32_t return_x = 0;
  std::int32_t return_y = 0;
};
inline constexpr int kLevel1SecretEntrances = 2;
extern const SecretEntrance kLevel1SecretEntrance[kLevel1SecretEntrances];

// Testing switches the runner hands to the rules (the program reads them from its environment).
struct RuleSwitches {
  // Full food, cleared monsters and the descent height on screen 17: the level-3 descent's conditions.
  bool force_level3_descent = false;
};

// A cave door's target that is no cave: the special exit of level 7's screen 9 (and screen 18).
inline constexpr std::int32_t kSpecialExitTarget = 1000;
// What `cave_warp_freeze` holds once a warp has run its course: the post-warp countdown.
inline constexpr std::int32_t kWarpCountdown = 1000;
inline constexpr std::int32_t kWarpStart = kWarpCountdown * 4 + 1;

void apply_level_rules(SystemsState& state, const RuleSwitches& switches = {});

// One step of a running cave-door sequence; false when none runs. The last step enters the cave (or
// takes the special exit) and raises `screen_changed`.
bool step_cave_door(SystemsState& state);

}  // namespace vardoke::systems
