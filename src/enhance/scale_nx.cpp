/*
 * Scale2x and Scale3x over RGBA byte vectors. Each *_into checks the input size, sizes `out` and
 * hands ranges of source rows to parallel_for. Each row reads a RowWindow of the rows above, at
 * and below it, with rows and columns past an edge clamped to the edge. Every source pixel writes
 * only its own 2 × 2 or 3 × 3 output block, so threads never write the same bytes. The
 * value-returning forms wrap the *_into ones with a new vector.
 */
#include "enhance/scale_nx.h"

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

// Source rows above, at and below y, and the clamped column indices, for one row of a 3 × 3 scaler.
struct RowWindow {
  const std::uint8_t* above;
  const std::uint8_t* row;
  const std::uint8_t* below;
  // x must already be clamped; at does no clamping of its own.
  std::uint32_t at(const std::uint8_t* r, int x) const { return load_pixel(r + static_cast<std::size_t>(x) * 4); }
};

RowWindow row_window(const std::uint8_t* src, int w, int h, int y) {
  const std::size_t pitch = static_cast<std::size_t>(w) * 4;
  // Row y itself is always in range; at y = 0 `above` is the row itself, so B equals E there.
  return {src + static_cast<std::size_t>(clamp_index(y - 1, h)) * pitch, src + static_cast<std::size_t>(y) * pitch,
          src + static_cast<std::size_t>(clamp_index(y + 1, h)) * pitch};
}

}  // namespace

void scale2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out) {
  checked_rgba_bytes(rgba, w, h, "scale2x");
  out.resize(scaled_rgba_bytes(w, h, 2, "scale2x"));
  // With a zero side the output is empty and no row needs work.
  if (out.empty()) return;
  const std::size_t out_pitch = static_cast<std::size_t>(w) * 8;
  const std::uint8_t* src = rgba.data();
  std::uint8_t* dst = out.data();
  parallel_for(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const RowWindow win = row_window(src, w, h, y);
      // Source row y fills output rows 2y and 2y + 1; each output row is 2w pixels of 4 bytes.
      std::uint8_t* o0 = dst + static_cast<std::size_t>(2 * y) * out_pitch;
      std::uint8_t* o1 = o0 + out_pitch;
      for (int x = 0; x < w; ++x, o0 += 8, o1 += 8) {
        const int xl = clamp_index(x - 1, w);
        const int xr = clamp_index(x + 1, w);
        const std::uint32_t b = win.at(win.above, x);
        const std::uint32_t d = win.at(win.row, xl);
        const std::uint32_t e = win.at(win.row, x);
        const std::uint32_t f = win.at(win.row, xr);
        const std::uint32_t hh = win.at(win.below, x);
        std::uint32_t e0 = e, e1 = e, e2 = e, e3 = e;
        // The block changes only when B differs from H and D differs from F. Example: D = B = red,
        // F = H = blue, E = white gives red top-left, blue bottom-right, white in the other two.
        if (b != hh && d != f) {
          if (d == b) e0 = d;
          if (b == f) e1 = f;
          if (d == hh) e2 = d;
          if (hh == f) e3 = f;
        }
        store_pixel(o0, e0);
        store_pixel(o0 + 4, e1);
        store_pixel(o1, e2);
        store_pixel(o1 + 4, e3);
      }
    }
  });
}

std::vector<std::uint8_t> scale2x(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out;
  scale2x_into(rgba, w, h, out);
  return out;
}

void scale3x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out) {
  checked_rgba_bytes(rgba, w, h, "scale3x");
  out.resize(scaled_rgba_bytes(w, h, 3, "scale3x"));
  if (out.empty()) return;
  const std::size_t out_pitch = static_cast<std::size_t>(w) * 12;
  const std::uint8_t* src = rgba.data();
  std::uint8_t* dst = out.data();
  parallel_for(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const RowWindow win = row_window(src, w, h, y);
      // Source row y fills output rows 3y to 3y + 2.
      std::uint8_t* o0 = dst + static_cast<std::size_t>(3 * y) * out_pitch;
      std::uint8_t* o1 = o0 + out_pitch;
      std::uint8_t* o2 = o1 + out_pitch;
      for (int x = 0; x < w; ++x, o0 += 12, o1 += 12, o2 += 12) {
        const int xl = clamp_index(x - 1, w);
        const int xr = clamp_index(x + 1, w);
        const std::uint32_t a = win.at(win.above, xl), b = win.at(win.above, x), c = win.at(win.above, xr);
        const std::uint32_t d = win.at(win.row, xl), e = win.at(win.row, x), f = win.at(win.row, xr);
        const std::uint32_t g = win.at(win.below, xl), hh = win.at(win.below, x), i = win.at(win.below, xr);
        // Row-major block: px[3·row + col]; the centre px[4] is always E.
        std::uint32_t px[9] = {e, e, e, e, e, e, e, e, e};
        if (b != hh && d != f) {
          if (d == b) px[0] = d;
          // An edge cell takes B only when a neighbouring corner rule holds and E differs from the
          // far corner of that side (C or A).
          if ((d == b && e != c) || (b == f && e != a)) px[1] = b;
          if (b == f) px[2] = f;
          if ((d == b && e != g) || (d == hh && e != a)) px[3] = d;
          if ((b == f && e != i) || (hh == f && e != c)) px[5] = f;
          if (d == hh) px[6] = d;
          if ((d == hh && e != i) || (hh == f && e != g)) px[7] = hh;
          if (hh == f) px[8] = f;
        }
        // Writes the three rows of the block, three pixels each.
        for (int k = 0; k < 3; ++k) {
          store_pixel(o0 + 4 * k, px[k]);
          store_pixel(o1 + 4 * k, px[3 + k]);
          store_pixel(o2 + 4 * k, px[6 + k]);
        }
      }
    }
  });
}

std::vector<std::uint8_t> scale3x(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out;
  scale3x_into(rgba, w, h, out);
  return out;
}

}  // namespace vardoke::enhance
