#pragma once
// A native picture of any surface screen of a loaded level, current or not: transitions and
// thumbnails draw screens the player is not on.
#include <cstdint>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

struct SnapshotRequest {
  std::int32_t screen = 0;
  const std::vector<TileDraw>* extra_draws = nullptr;  // inserted after the level-specific draws
  bool with_stored_entities = false;  // the active entities stored for the screen
  bool with_home_monsters = false;    // else: its live monsters at their home points
};

// `out` becomes a 320x200 picture of the screen without the player; `out_assets`, when given,
// receives the screen's assets.
void render_screen_snapshot(const Loaded& level, const SnapshotRequest& request, FrameBuffer& out,
                            LevelRenderAssets* out_assets = nullptr);

}  // namespace vardoke::presentation
