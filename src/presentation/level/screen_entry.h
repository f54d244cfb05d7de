#pragma once
// Making a screen current, and the read-only views of screens that are not.
#include <cstdint>
#include <vector>

#include "core/entity.h"
#include "systems/systems_state.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/level/screen_tile_draws.h"

namespace vardoke::presentation {

// The entity-list key of a screen: the screen itself below 100, else screen + 1900 in a secret area
// and screen + 900 in a cave.
std::int32_t screen_key(std::int32_t screen, bool secret);

// Stores the live entities under the current key and makes the screen's list live; re-arms the frames
// of monsters that were away while the entity clock moved on.
void swap_screen_entities(Loaded& level, std::int32_t screen);

// Makes the screen current: its entities, palette, tiles, tile list and collision mask. Afterwards
// `level.state.screen` is the screen.
void enter_screen(Loaded& level, std::int32_t screen);

// What entering a secret area (`secret_area_assets`) or the cave `screen` (100 + the cave's number,
// `cave_assets`) makes of the render assets: the fields they set, from the level alone, so that the
// picture can be drawn ahead without entering it.
void secret_area_assets(const Loaded& level, LevelRenderAssets& assets);
void cave_assets(const Loaded& level, std::int32_t screen, LevelRenderAssets& assets);

// The render assets and a minimal state of a surface screen, for drawing it without entering it.
void build_screen_view(const Loaded& level, std::int32_t screen, LevelRenderAssets& assets, systems::SystemsState& state);

// Copies of the monsters stored under a key that are active and not dead for good, placed at home.
std::vector<core::Entity> collect_screen_entities(const Loaded& level, std::int32_t key);

// The screen's tile-list inputs from the level.
ScreenTileSource screen_tile_source(const Loaded& level, const std::vector<formats::Sprite>& tiles);

}  // namespace vardoke::presentation
