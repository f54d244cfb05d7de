/*
 * Colours the cells of one quarter of an OmniScale output block. omniscale_fill_quarter picks the
 * quarter's rule once, and fill_cells evaluates that rule's formula over rows [j0, j1) and columns
 * [k0, k1). Each cell's position comes from the folded offsets px and py in bands.offset, and its
 * colour is blended from w0, w1, w3 and w4. Blends work on four float lanes, and store_colour
 * rounds them to bytes. Rules 7, 10, 11, 15 and 18 ramp linearly across a band of width ps or ps5
 * around an edge line.
 */
#include "enhance/omniscale_shade.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "enhance/rgba_pixels.h"

namespace vardoke::enhance {
namespace {

using Lanes = OmniLanes;
using Colour = OmniColour;
// Used only by the non-SSE2 path; __builtin_convertvector truncates each float lane toward zero.
typedef std::int32_t IntLanes __attribute__((vector_size(16)));

inline Colour operator*(float k, const Colour& c) { return {k * c.v}; }
inline Colour operator+(const Colour& p, const Colour& q) { return {p.v + q.v}; }
inline Colour operator/(const Colour& c, float k) { return {c.v / k}; }

// Inlined: it runs several times for every blended output pixel.
[[gnu::always_inline]] inline Colour mix(const Colour& p, const Colour& q, float t) {
  // t = 0 gives p and t = 1 gives q; mix(p, q, 0.25) is 0.75 p + 0.25 q. t is not clamped, and
  // store_colour clamps the result.
  const float s = 1.0f - t;
  return {p.v * s + q.v * t};
}

// Each channel to the nearest byte: trunc(clamp(v × 255 + 0.5, 0, 255)).
inline void store_colour(std::uint8_t* out, const Colour& c) {
#if defined(__SSE2__)
  // The same steps in SSE2: max/min clamp (no NaN occurs), truncating conversion, and packing the four
  // values, already in 0..255, into bytes.
  __m128 s = _mm_add_ps(_mm_mul_ps(c.v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
  // Example: a lane of 0.5 becomes 128.0 and stores 128, and a lane of 0.2 becomes 51.5 and
  // truncates to 51. Values below 0 or above 1 end at 0 or 255.
  s = _mm_min_ps(_mm_max_ps(s, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i i = _mm_cvttps_epi32(s);
  // These are saturating packs, 32 to 16 bits and then 16 to 8 bits. The lanes are already within
  // 0..255, so nothing saturates, and the low four bytes hold the lanes in order.
  const __m128i b = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
  store_pixel(out, static_cast<std::uint32_t>(_mm_cvtsi128_si32(b)));
#else
  Lanes s = c.v * 255.0f + 0.5f;
  const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
  const Lanes top = {255.0f, 255.0f, 255.0f, 255.0f};
  s = s < zero ? zero : s;
  s = s > top ? top : s;
  const IntLanes i = __builtin_convertvector(s, IntLanes);
  out[0] = static_cast<std::uint8_t>(i[0]);
  out[1] = static_cast<std::uint8_t>(i[1]);
  out[2] = static_cast<std::uint8_t>(i[2]);
  out[3] = static_cast<std::uint8_t>(i[3]);
#endif
}

// Writes colour(px, py) into the cells of rows [j0, j1) and columns [k0, k1) of a block.
template <typename F>
[[gnu::always_inline]] inline void fill_cells(const OmniCells& cells, const float* offset, F colour) {
  // One offset table serves both axes, because block rows and columns fold alike. pitch is in
  // bytes.
  for (int j = cells.j0; j < cells.j1; ++j) {
    const float py = offset[j];
    std::uint8_t* o = cells.block + static_cast<std::size_t>(j) * cells.pitch + static_cast<std::size_t>(cells.k0) * 4;
    for (int k = cells.k0; k < cells.k1; ++k, o += 4) store_colour(o, colour(offset[k], py));
  }
}

// A sharp corner splits w1 and w3 along the line py − px. Otherwise a blend weighted towards w1
// and w3 is pulled towards w3 by py and towards w1 by px.
Colour corner(const OmniQuarter& q, float px, float py) {
  const Colour& w0 = *q.w0;
  const Colour& w1 = *q.w1;
  const Colour& w3 = *q.w3;
  if (q.sharp_corner) {
    return mix(w1, w3, py - px + 0.5f);
  }
  return mix(mix(0.375f * w1 + 0.25f * w0 + 0.375f * w3, w3, 2.0f * py), w1, 2.0f * px);
}

}  // namespace

void omniscale_fill_quarter(const OmniQuarter& q, const OmniCells& cells, const OmniBands& bands) {
  const Colour& w0 = *q.w0;
  const Colour& w1 = *q.w1;
  const Colour& w3 = *q.w3;
  const Colour& w4 = *q.w4;
  const float ps = bands.ps;
  const float ps5 = bands.ps5;
  const float* offset = bands.offset;
  // The rule is the same for every cell of the quarter, so it is chosen once and each case fills the
  // cells with its own colour formula.
  switch (q.rule) {
    case 1:
    case 12:
      // At factor 2 every offset is 0.25, so this gives 0.75 w4 + 0.25 w3.
      fill_cells(cells, offset, [&](float px, float) { return mix(w4, w3, 0.5f - px); });
      return;
    case 2:
    case 13:
      fill_cells(cells, offset, [&](float, float py) { return mix(w4, w1, 0.5f - py); });
      return;
    // Writes the stored word directly, skipping the float conversion.
    case 3: {  // the pixel's own colour, which the float round trip gives back exactly
      const std::uint32_t own = q.own;
      for (int j = cells.j0; j < cells.j1; ++j) {
        std::uint8_t* o = cells.block + static_cast<std::size_t>(j) * cells.pitch;
        for (int k = cells.k0; k < cells.k1; ++k) store_pixel(o + 4 * k, own);
      }
      return;
    }
    case 4:
      fill_cells(cells, offset, [&](float px, float py) { return mix(w4, mix(w4, w0, 0.5f - px), 0.5f - py); });
      return;
    case 5:
      fill_cells(cells, offset, [&](float px, float py) {
        return mix(mix(0.375f * w0 + 0.25f * w1 + 0.375f * w4, 0.5f * w4 + 0.5f * w1, 2.0f * px), w4, 2.0f * py);
      });
      return;
    case 6:
      fill_cells(cells, offset, [&](float px, float py) {
        return mix(mix(0.375f * w0 + 0.25f * w3 + 0.375f * w4, 0.5f * w4 + 0.5f * w3, 2.0f * py), w4, 2.0f * px);
      });
      return;
    case 7:  // curved corner
      fill_cells(cells, offset, [&](float px, float py) {
        const float dx = px - 0.5f;
        const float dy = py - 0.5f;
        // Distance from (0.5, 0.5) sets the curve. With ps = 0.2, cells closer than 0.4 take w4,
        // cells beyond 0.6 take the corner colour, and a distance of 0.5 mixes them half and half.
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist < 0.5f - ps / 2.0f) return w4;
        const Colour r = corner(q, px, py);
        if (dist > 0.5f + ps / 2.0f) return r;
        return mix(w4, r, (dist - 0.5f + ps / 2.0f) / ps);
      });
      return;
    case 8:
    case 9: {  // 1:2 slope towards w1 (8) or, mirrored, towards w3 (9)
      const bool towards_w1 = q.rule == 8;
      const Colour& edge = towards_w1 ? w1 : w3;
      const Colour& side = towards_w1 ? w3 : w1;
      fill_cells(cells, offset, [&](float px, float py) {
        const float along = towards_w1 ? px : py;
        // The edge is the line along = 2 × across. Cells more than ps5 / 2 beyond it take the edge
        // colour, and the band between ramps linearly.
        const float dist = along - 2.0f * (towards_w1 ? py : px);
        if (dist > ps5 / 2.0f) return edge;
        const Colour k = mix(side, w4, along + 0.5f);
        if (dist < -ps5 / 2.0f) return k;
        return mix(k, edge, (dist + ps5 / 2.0f) / ps5);
      });
      return;
    }
    case 10:
    case 11: {  // shallow edge
      const bool across = q.rule == 10;
      fill_cells(cells, offset, [&](float px, float py) {
        const float d = across ? px + 2.0f * py : py + 2.0f * px;
        if (d > 1.0f + ps5 / 2.0f) return w4;
        const Colour r = corner(q, px, py);
        if (d < 1.0f - ps5 / 2.0f) return r;
        return mix(r, w4, (d + ps5 / 2.0f - 1.0f) / ps5);
      });
      return;
    }
    case 14:
      // At px = py = 0.25 the weight is 0.25, so w0 contributes a quarter.
      fill_cells(cells, offset, [&](float px, float py) { return mix(w4, w0, (1.0f - px - py) / 2.0f); });
      return;
    case 15:  // diagonal edge
      fill_cells(cells, offset, [&](float px, float py) {
        const float dist = px + py;
        if (dist > 0.5f + ps / 2.0f) return w4;
        const Colour r = corner(q, px, py);
        if (dist < 0.5f - ps / 2.0f) return r;
        return mix(r, w4, (dist + ps / 2.0f - 0.5f) / ps);
      });
      return;
    case 16:
      fill_cells(cells, offset, [&](float px, float py) {
        return mix(mix(w4, w3, 0.5f - px), mix(w1, (w1 + w3) / 2.0f, 0.5f - px), 0.5f - py);
      });
      return;
    case 17:
      fill_cells(cells, offset, [&](float px, float py) {
        return mix(mix(w4, w3, 0.5f - px), mix(w1, w0, 0.5f - px), 0.5f - py);
      });
      return;
    default: {  // 18, wide diagonal
      fill_cells(cells, offset, [&](float px, float py) {
        const float dist = px + py;
        if (dist > 0.5f + ps / 2.0f) return w4;
        // A positive bias makes every cell of the quarter w4, because both branches before the
        // blend return w4.
        if (q.bias > 0) return w4;
        const Colour k = mix(w1, w3, py - px + 0.5f);
        if (dist < 0.5f - ps / 2.0f) return k;
        return mix(k, w4, (dist + ps / 2.0f - 0.5f) / ps);
      });
      return;
    }
  }
}

}  // namespace vardoke::enhance
