#include "presentation/render/widescreen/widened_picture.h"

#include <algorithm>
#include <cstring>

#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kW = kNativeWidth;
constexpr std::int32_t kH = kNativeHeight;
// Without a background picture only the sky (rows above this) wraps or shows the background.
constexpr std::int32_t kSkyRows = 152;
constexpr std::int32_t kBlackBottomRow = 176;
// Below this the edge brightness counts as 1 (no darkening).
constexpr float kNoDarkening = 0.999f;

bool usable(const FrameBuffer* f) {
  return f != nullptr && f->width == kW && f->height == kH && f->rgba.size() >= static_cast<std::size_t>(kW) * kH * 4;
}

const std::uint8_t* pixel(const FrameBuffer& f, std::int32_t x, std::int32_t r) {
  return f.rgba.data() + (static_cast<std::size_t>(r) * kW + static_cast<std::size_t>(x)) * 4;
}

bool black(const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// The mirrored centre pixel at column j; unless plain, a black one (in the guide) gives way to the
// first non-black pixel further inwards (step +1 on the left margin, -1 on the right one).
const std::uint8_t* mirrored(const FrameBuffer& centre, const FrameBuffer& guide, std::int32_t j, std::int32_t r,
                             std::int32_t step, bool plain) {
  const std::uint8_t* p = pixel(centre, j, r);
  if (plain || !black(pixel(guide, j, r))) return p;
  for (std::int32_t x = j + step; x >= 0 && x < kW; x += step) {
    if (!black(pixel(guide, x, r))) return pixel(centre, x, r);
  }
  return p;
}

struct MarginSide {
  const FrameBuffer* guide;  // what decides the mirror's black pixels
  const FrameBuffer* neighbour;
  bool black_bottom;
  std::int32_t step;  // direction of the black-pixel search
};

// The source pixel of a margin column: k is the neighbour/background/wrap column, j the mirror column.
const std::uint8_t* margin_source(const FrameBuffer& centre, const MarginSide& side, const WideCanvasParams& p,
                                  const FrameBuffer* background, std::int32_t k, std::int32_t j, std::int32_t r) {
  static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
  if (side.black_bottom && r >= kBlackBottomRow) return kBlack;
  if (side.neighbour != nullptr && r >= p.first_neighbour_row) return pixel(*side.neighbour, k, r);
  if (background != nullptr) {
    if (r < kSkyRows || p.background_all_rows) return pixel(*background, k, r);
    return mirrored(centre, *side.guide, j, r, side.step, p.plain_mirror);
  }
  if (!p.plain_mirror && p.wrap_top && r < kSkyRows) return pixel(centre, k, r);
  return mirrored(centre, *side.guide, j, r, side.step, p.plain_mirror);
}

void put(std::uint8_t* dst, const std::uint8_t* src, float v_in, bool darken) {
  const float v = std::clamp(v_in, 0.0f, 1.0f);
  for (int c = 0; c < 3; ++c) {
    dst[c] = darken ? static_cast<std::uint8_t>(static_cast<float>(src[c]) * v) : src[c];
  }
  dst[3] = 255;
}

}  // namespace

void compose_wide_canvas(std::vector<std::uint8_t>& out, std::int32_t m_in, const FrameBuffer& centre,
                         const FrameBuffer* left, const FrameBuffer* right, const WideCanvasParams& p) {
  const std::int32_t m = std::clamp<std::int32_t>(m_in, 0, kMaxWideMargin);
  const std::int32_t w = kW + 2 * m;
  out.assign(static_cast<std::size_t>(w) * kH * 4, 0);
  if (!usable(&centre)) return;
  const FrameBuffer* background = usable(p.background) ? p.background : nullptr;
  const FrameBuffer* guide = usable(p.mirror_guide) ? p.mirror_guide : &centre;
  const MarginSide left_side{guide, usable(left) ? left : nullptr, p.black_bottom_left, +1};
  const MarginSide right_side{guide, usable(right) ? right : nullptr, p.black_bottom_right, -1};
  const float c = p.edge_brightness;
  const bool darken = c < kNoDarkening && m >= 1;
  const float a = static_cast<float>(std::max(1, m - 1));
  for (std::int32_t r = 0; r < kH; ++r) {
    std::uint8_t* row = out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w) * 4;
    std::memcpy(row + static_cast<std::size_t>(m) * 4, pixel(centre, 0, r), static_cast<std::size_t>(kW) * 4);
    for (std::int32_t i = m; i < m + kW; ++i) row[static_cast<std::size_t>(i) * 4 + 3] = 255;
    for (std::int32_t i = 0; i < m; ++i) {
      const std::uint8_t* src = margin_source(centre, left_side, p, background, kW - m + i, m - 1 - i, r);
      put(row + static_cast<std::size_t>(i) * 4, src, c + (static_cast<float>(i) / a) * (1.0f - c), darken);
    }
    for (std::int32_t k = 0; k < m; ++k) {
      const std::int32_t i = m + kW + k;
      const std::uint8_t* src = margin_source(centre, right_side, p, background, k, kW - 1 - k, r);
      put(row + static_cast<std::size_t>(i) * 4, src, c + ((a - static_cast<float>(k)) / a) * (1.0f - c), darken);
    }
  }
}

}  // namespace vardoke::presentation
