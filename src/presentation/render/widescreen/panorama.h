#pragma once
// The widescreen panorama of a screen: its background and tiles at native size, widened by m columns
// on each side from the neighbouring screens (or the background picture, or the screen's own
// continuation), with the level-specific seam repairs, as one (320 + 2m) x 200 RGBA picture. Its key
// names everything that shapes it, so the upscaled panorama can be cached.
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// What the panorama takes from the widescreen presenter. Null frames and lists mean none / empty.
struct PanoramaInputs {
  const FrameBuffer* left = nullptr;
  std::int32_t left_screen = -1;
  const FrameBuffer* right = nullptr;
  std::int32_t right_screen = -1;
  const FrameBuffer* background = nullptr;  // the level's background picture as RGBA
  const std::vector<TileDraw>* left_seam = nullptr;    // left neighbour's draws over its right edge
  const std::vector<TileDraw>* right_seam = nullptr;   // right neighbour's draws over its left edge
  const std::vector<TileDraw>* left_bridge = nullptr;  // gap fills, left neighbour's coordinates
  const std::vector<TileDraw>* right_bridge = nullptr; // gap fills, right neighbour's coordinates
  std::uint64_t generation = 0;
};

// The background key continued with the screen, the margin generation, the margin, the neighbours,
// the background and the four seam lists. Moving entities does not change it.
std::uint64_t panorama_cache_key(const systems::SystemsState& state, const LevelRenderAssets& assets, std::int32_t scale,
                                 const std::string& profile, std::int32_t margin, const PanoramaInputs& inputs);

// `out` becomes the native panorama, (320 + 2m) x 200 RGBA.
void compose_panorama(const systems::SystemsState& state, const LevelRenderAssets& assets, std::int32_t margin,
                      const PanoramaInputs& inputs, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> compose_panorama_from(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                                std::int32_t margin, const PanoramaInputs& inputs);
// The native panorama upscaled at `scale` with the profile.
std::vector<std::uint8_t> build_hd_panorama(const systems::SystemsState& state, const LevelRenderAssets& assets,
                                            std::int32_t margin, const PanoramaInputs& inputs, std::int32_t scale,
                                            const std::string& profile);

// Level 1, screens 18 and 19: the ground strip (tile 7) continued to the right across a canvas of
// width `canvas_width` whose centre starts at column `margin`.
void draw_level1_seam_overlay(const systems::SystemsState& state, const LevelRenderAssets& assets, std::int32_t margin,
                              std::int32_t canvas_width, std::vector<std::uint8_t>& out);

// The panorama of a screen that is not current: no neighbours, no seam lists.
void render_screen_panorama(const Loaded& level, std::int32_t screen, std::int32_t margin, const FrameBuffer* background,
                            std::vector<std::uint8_t>& out);

// A scale-1 target over a native wide canvas of `width` x 200 (x offset m, unbounded, tick frame).
RenderTarget wide_canvas_target(std::vector<std::uint8_t>& canvas, std::int32_t width, std::int32_t margin);

}  // namespace vardoke::presentation
