#pragma once
// The still part of a platform screen, behind the entities: the background picture or fill colour,
// the status band, the tiles of the screen's tile list with the cave sign, and the mirrored top band.
#include <cstdint>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// The background picture (upscaled through the cache on HD targets) or the fill colour over the
// whole target, then the status band where it shows (no background picture, or a cave or secret area).
void draw_background(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets);

// A 320-wide RGBA picture of `rows` rows over the target's top-left corner; keyed: transparent pixels
// are skipped (and half-transparent ones blended on HD targets).
void draw_rgba_layer(RenderTarget& target, const std::vector<std::uint8_t>& picture, std::int32_t rows, bool keyed);

// With mirror_top_band and a background picture: target rows 0..9s-1 become the mirror image of the
// 9s rows below them.
void draw_mirror_band(RenderTarget& target, const LevelRenderAssets& assets);

// Every valid tile draw in order, then in a cave with a cave-sign entity the sign at the cave's width.
void draw_tile_draws(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets);

}  // namespace vardoke::presentation
