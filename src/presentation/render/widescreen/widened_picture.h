#pragma once
// A (320 + 2m)-wide native picture from a 320x200 centre: the margins show the neighbouring screens
// where they are given, else the level's background picture, the centre's own opposite edge or its
// mirror image, optionally darkened towards the outer edges.
#include <cstdint>
#include <vector>

#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

struct WideCanvasParams {
  std::int32_t first_neighbour_row = 0;  // rows from here down take the neighbour pictures
  const FrameBuffer* background = nullptr;  // the level's background picture, 320x200 RGBA, or null
  bool plain_mirror = false;     // the mirrored fallback keeps black pixels
  // 320x200: where the mirror passes over black pixels, this picture's black pixels decide it and
  // the centre gives the colour (a centre that darkens columns of this picture shows them darkened
  // in its mirror too); null: the centre's own.
  const FrameBuffer* mirror_guide = nullptr;
  float edge_brightness = 1.0f;  // at the outer edges of both margins; 1 = no darkening
  bool wrap_top = false;         // without background, rows above 152 repeat the opposite edge
  bool background_all_rows = false;
  bool black_bottom_left = false;   // rows 176..199 of that margin are black
  bool black_bottom_right = false;
};

// `out` becomes (320 + 2m) x 200 RGBA, alpha 255 everywhere. Pictures of another size than 320x200
// are not read (a missing neighbour or background).
void compose_wide_canvas(std::vector<std::uint8_t>& out, std::int32_t m, const FrameBuffer& centre,
                         const FrameBuffer* left, const FrameBuffer* right, const WideCanvasParams& params);

}  // namespace vardoke::presentation
