#pragma once
// The current screen drawn at scale 1 the uncached way, as the screen transitions and the widescreen
// pictures need it: background, the optional background hook, tiles, mirrored band, the secret-area
// floor clip and the entities.
#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

// A 320x200 picture of whatever screen the level holds as current.
FrameBuffer render_native_screen(const Loaded& level, const BackgroundHook& hook, bool draw_player);

}  // namespace vardoke::presentation
