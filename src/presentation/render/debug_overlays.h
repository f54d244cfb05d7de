#pragma once
// Developer overlays painted onto a finished level frame (native or an HD canvas at its scale): the
// collision mask, a ring around every drawn entity, and a frame-rate line.
#include <cstdint>
#include <vector>

#include "formats/sprite.h"
#include "presentation/level/loaded.h"
#include "presentation/render/frame_buffer.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// The debug switches of the game options, and the runner's numbers for the frame-rate line.
struct DebugOverlayInputs {
  bool collision = false;
  bool entities = false;
  bool perf = false;
  double frames_per_second = 0;
  double work_ms = 0;  // average work per frame
};

// Collision mask, then rings, then (at scale 1 only) "FPS %4.1f  %5.2fMS" at (2, 197).
void draw_debug_overlays(FrameBuffer& frame, const DebugOverlayInputs& inputs, const Loaded& level,
                         std::int32_t scale);

// Solid pixels magenta, top edges cyan with a fainter cyan band of three rows below.
void draw_collision_overlay(FrameBuffer& frame, const systems::SystemsState& state, std::int32_t scale);

// A yellow ring around each active, visible entity, sized from its sprite.
void draw_entity_rings(FrameBuffer& frame, const systems::SystemsState& state,
                       const std::vector<formats::Sprite>& sheet, std::int32_t scale);

// Blends (red, green, 255) at alpha a over one pixel; nothing outside the frame.
void blend_debug_pixel(FrameBuffer& frame, std::int64_t x, std::int64_t y, std::uint8_t red, std::uint8_t green,
                       std::uint8_t alpha);

}  // namespace vardoke::presentation
