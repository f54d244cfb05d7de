#pragma once
// xBRZ, an edge-directed pixel-art scaler of the xBR family, for factors 2 to 6. For every point
// where four pixels meet it decides whether an edge passes and how strongly, then paints each
// pixel's block as a copy with soft line or corner shapes blended into its corners. Alpha is
// handled throughout, so sprites on transparent backgrounds keep clean soft outlines.
#include <cstdint>
#include <vector>

#include "enhance/xbrz_colour.h"

namespace vardoke::enhance {

struct XbrzConfig {
  double color_tolerance = 30;  // colours closer than this are alike
  double center_weight = 4;     // weight of the centre diagonal in the corner sums
  double dominant_ratio = 3.6;  // a corner dominates when this times the smaller sum is below the larger
  double steep_ratio = 2.4;     // threshold of the shallow and steep line tests
};

// Corner blend strength, two bits per corner in a pixel's corner byte (3 never occurs).
enum class XbrzBlend : std::uint8_t { None = 0, Normal = 1, Dominant = 2 };

// Corner byte fields: bits 0-1 top-left, 2-3 top-right, 4-5 bottom-right, 6-7 bottom-left.
inline constexpr int kCornerTopLeft = 0;
inline constexpr int kCornerTopRight = 2;
inline constexpr int kCornerBottomRight = 4;
inline constexpr int kCornerBottomLeft = 6;

// The RGBA image enlarged by factor (2 to 6): (width·factor) × (height·factor) RGBA pixels. Edge
// pixels behave as if they repeated outward. An empty image gives an empty result; other factors
// throw std::invalid_argument.
std::vector<std::uint8_t> xbrz_scale_with(const std::vector<std::uint8_t>& rgba, int width, int height, int factor,
                                          XbrzDistance distance = XbrzDistance::YCbCr);
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough, and the
// working images live in grow-only storage of the calling thread.
void xbrz_scale_into(const std::vector<std::uint8_t>& rgba, int width, int height, int factor,
                     std::vector<std::uint8_t>& out, XbrzDistance distance = XbrzDistance::YCbCr);

// Scales the source rows [max(first_row, 0), min(end_row, source_height)) of an ARGB image into a
// target of (source_width·factor) × (source_height·factor) words. Writes exactly the target rows of
// those source rows (using the end of the last one as its row buffer) and reads the source rows from
// two above to one below the range; reads outside the source give 0. Any split of the rows into
// ranges gives the same target.
void xbrz_scale_rows(int factor, const std::uint32_t* source, std::uint32_t* target, int source_width,
                     int source_height, const XbrzConfig& config, XbrzDistance distance, int first_row,
                     int end_row);

}  // namespace vardoke::enhance
