#pragma once
// Shaping the damage rectangles of a canvas into texture updates: few calls, little waste.
#include <cstdint>
#include <vector>

#include "presentation/render/render_target.h"

namespace vardoke::presentation {

// Two rectangles become their bounding box when it wastes at most this many pixels.
inline constexpr std::int64_t kUploadMergeSlack = 4096;

// Band mode: full-width bands {0, y0, texture_width, y1} joining rectangles whose rows touch or
// overlap. Merge mode: pairs are merged into their bounding box while it costs at most the slack.
void reduce_upload_rects(std::vector<PixelRect>& rects, std::int32_t texture_width, bool bands);

// The summed areas (empty rectangles count 0).
std::int64_t rects_area(const std::vector<PixelRect>& rects);

}  // namespace vardoke::presentation
