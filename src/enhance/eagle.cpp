/*
 * Enlarges an RGBA picture 2x with Eagle. Each source row is read together with the rows above and
 * below it and written as two output rows. parallel_for splits the rows into ranges that are
 * worked at the same time. eagle_2x wraps eagle_2x_into with a fresh vector.
 */
#include "enhance/eagle.h"

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {

void eagle_2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out) {
  checked_rgba_bytes(rgba, w, h, "eagle_2x");
  out.resize(scaled_rgba_bytes(w, h, 2, "eagle_2x"));
  // A picture with no output bytes returns here, before any row pointer into it is formed.
  if (out.empty()) return;
  const std::size_t pitch = static_cast<std::size_t>(w) * 4;
  const std::size_t out_pitch = pitch * 2;
  const std::uint8_t* src = rgba.data();
  std::uint8_t* dst = out.data();
  parallel_for(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      // Rows and columns beyond the edge go through clamp_index, so the 3 × 3 window stays inside
      // the picture.
      const std::uint8_t* above = src + static_cast<std::size_t>(clamp_index(y - 1, h)) * pitch;
      const std::uint8_t* row = src + static_cast<std::size_t>(y) * pitch;
      const std::uint8_t* below = src + static_cast<std::size_t>(clamp_index(y + 1, h)) * pitch;
      // Source row y writes only output rows 2y and 2y + 1, so ranges on different threads never
      // write the same row.
      std::uint8_t* o0 = dst + static_cast<std::size_t>(2 * y) * out_pitch;
      std::uint8_t* o1 = o0 + out_pitch;
      for (int x = 0; x < w; ++x, o0 += 8, o1 += 8) {
        const std::size_t l = static_cast<std::size_t>(clamp_index(x - 1, w)) * 4;
        const std::size_t m = static_cast<std::size_t>(x) * 4;
        const std::size_t r = static_cast<std::size_t>(clamp_index(x + 1, w)) * 4;
        const std::uint32_t a = load_pixel(above + l), b = load_pixel(above + m), c = load_pixel(above + r);
        const std::uint32_t d = load_pixel(row + l), e = load_pixel(row + m), f = load_pixel(row + r);
        const std::uint32_t g = load_pixel(below + l), hh = load_pixel(below + m), i = load_pixel(below + r);
        // The top-left corner takes a when its left neighbour d and upper neighbour b both equal
        // a. The other corners test c, g and i the same way, and a corner that fails keeps the
        // centre e. For example, a = b = d = red gives a red top-left even when e is blue.
        store_pixel(o0, (a == d && a == b) ? a : e);
        store_pixel(o0 + 4, (b == c && c == f) ? c : e);
        store_pixel(o1, (d == g && g == hh) ? g : e);
        store_pixel(o1 + 4, (f == i && hh == i) ? i : e);
      }
    }
  });
}

std::vector<std::uint8_t> eagle_2x(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out;
  eagle_2x_into(rgba, w, h, out);
  return out;
}

}  // namespace vardoke::enhance
