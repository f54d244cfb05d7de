#pragma once
// The scattered bubbles of a secret area in classic mode, rebuilt every frame from the game's random
// generator. The generator advances the same way in both presentation modes (627 draws a frame),
// because a recorded replay relies on it; with HD bubbles the tile bubbles are left out and the
// bubble field rises instead.
#include "presentation/level/loaded.h"

namespace vardoke::presentation {

inline constexpr int kSecretDecorationPasses = 209;  // i = 0, 48, 96, ... below 10000

// Rebuilds the screen's tile list: bubble tiles 17/18 (unless `hd_bubbles`) and the floor row of
// tile 1 at y 168; then, with HD bubbles, one step of the level's bubble field.
void decorate_secret_area(Loaded& level, bool hd_bubbles);

}  // namespace vardoke::presentation
