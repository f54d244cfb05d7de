/*
 * Renders one level screen as a still native frame. The screen view and assets are built, the
 * entity list is chosen, any extra tile draws are spliced in, and then the still layers and
 * entities are drawn into a fresh frame. The assets can be handed back to the caller.
 */
#include "presentation/render/screen_snapshot.h"

#include <algorithm>

#include "presentation/level/screen_entry.h"
#include "presentation/render/entity_layer.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {
void render_screen_snapshot(const Loaded& level, const SnapshotRequest& r, FrameBuffer& out,
                            LevelRenderAssets* out_assets) {
  LevelRenderAssets assets;
  systems::SystemsState state;
  build_screen_view(level, r.screen, assets, state);
  // Stored entities replace the built list, keeping only active ones; otherwise, home monsters may
  // be appended to it.
  if (r.with_stored_entities) {
    state.entities.clear();
    if (const auto it = level.screen_entities.find(r.screen); it != level.screen_entities.end()) {
      std::copy_if(it->second.begin(), it->second.end(), std::back_inserter(state.entities),
                   [](const core::Entity& e) { return e.active != 0; });
    }
  } else if (r.with_home_monsters) {
    const std::vector<core::Entity> home = collect_screen_entities(level, r.screen);
    state.entities.insert(state.entities.end(), home.begin(), home.end());
  }
  if (r.extra_draws != nullptr && !r.extra_draws->empty()) {
    // The extra draws are inserted at extra_draw_count, clamped to 0..tile_draws.size(), so they
    // follow the existing extra draws and the count grows to include them.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(assets.extra_draw_count, 0)),
                                                  assets.tile_draws.size());
    assets.tile_draws.insert(assets.tile_draws.begin() + static_cast<std::ptrdiff_t>(at), r.extra_draws->begin(),
                             r.extra_draws->end());
    assets.extra_draw_count += static_cast<std::int32_t>(r.extra_draws->size());
  }
  out = FrameBuffer();
  RenderTarget t = make_frame_target(out);
  // tick_frame is cleared, unlike the make_frame_target default.
  t.tick_frame = false;
  draw_still_layers(t, state, assets);
  // clip_bottom is set after the still layers are drawn, so in a secret area only the entities are
  // cut off at kSecretAreaFloor.
  if (state.secret_flag != 0) t.clip_bottom = kSecretAreaFloor;
  draw_entities(t, state, assets, false);
  // The assets are moved out only after drawing, because the drawing reads them.
  if (out_assets != nullptr) *out_assets = std::move(assets);
}

}  // namespace vardoke::presentation
