#pragma once
// The rising bubbles of a secret area in enhanced mode, drawn as the frame's background hook.
#include "presentation/level/loaded.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

// Draws every bubble with a valid sprite, hollow; `wide` adds the mirror images the widescreen
// margins show (above the floor only).
BackgroundHook make_bubble_hook(const Loaded& level, bool wide);

}  // namespace vardoke::presentation
