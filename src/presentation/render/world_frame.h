#pragma once
// One frame of a platform level: the still layers of the current screen (from the background cache
// on a whole HD canvas), then the entities, the special objects and the player.
#include <cstdint>
#include <functional>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// In a secret area nothing moving is drawn from this native row down.
inline constexpr std::int32_t kSecretAreaFloor = 169;

// Drawn over the background before the tiles (the secret areas' bubbles); may be empty.
using BackgroundHook = std::function<void(RenderTarget&)>;

// Takes the state as const: the club countdown belongs to the frame step, not to drawing.
void compose_world_frame(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets,
                         bool draw_player, const BackgroundHook& hook = {});

// Background, tiles and mirrored band into any target (clip_bottom is left as it is).
void draw_still_layers(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets);

// The still layers at scale 1 in a zeroed 320x200 RGBA picture.
std::vector<std::uint8_t> render_native_background(const systems::SystemsState& state,
                                                   const LevelRenderAssets& assets);

}  // namespace vardoke::presentation
