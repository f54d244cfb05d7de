#pragma once
// The runner's level-effect state and the effects drawn from it over the world: the rising bubbles
// after the level-3 descent, the puff of a deferred cave exit, the released balloon of level 1.
#include <cstdint>

#include "presentation/level/loaded.h"
#include "presentation/render/render_target.h"

namespace vardoke::presentation {

struct BalloonEffect {
  bool active = false;
  bool was_carried = false;
  std::int32_t x = 0, y = 0, prev_y = 0;
  std::int32_t screen = 0;
};

struct LevelEffectState {
  std::int32_t bubbles = 0;  // bubbles left; the descent sets 36, each unpaused frame takes one
  BalloonEffect balloon;
  float t = 1.0f;            // interpolation fraction of smooth motion
};

// Step 18 of the frame: the balloon rises 8 rows a frame until it leaves the top or the screen
// changes; in enhanced mode it starts where a carried player on level 1 lets go.
void step_balloon(LevelEffectState& effects, const systems::SystemsState& state);

// At most three bubbles, the cave-exit puff and the balloon, from the level's sprite sheet.
void draw_level_effects(RenderTarget& target, const Loaded& level, const LevelEffectState& effects);

}  // namespace vardoke::presentation
