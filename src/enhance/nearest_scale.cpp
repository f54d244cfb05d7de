/*
 * Enlarges by repetition. A factor of 1 or less returns a plain copy of the first w × h × 4 bytes.
 * Otherwise the output rows are filled in parallel, each from source row oy / factor, with every
 * source pixel written factor times in a run. nearest_scale only wraps this with a fresh vector.
 */
#include "enhance/nearest_scale.h"

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {

void nearest_scale_into(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, std::vector<std::uint8_t>& out) {
  const std::size_t in_bytes = checked_rgba_bytes(rgba, w, h, "nearest_scale");
  if (factor <= 1) {
    out.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(in_bytes));
    return;
  }
  out.resize(scaled_rgba_bytes(w, h, factor, "nearest_scale"));
  if (out.empty()) return;
  const std::size_t out_pitch = static_cast<std::size_t>(w) * static_cast<std::size_t>(factor) * 4;
  const std::uint8_t* src = rgba.data();
  std::uint8_t* dst = out.data();
  // The output rows are the unit of work: each row reads one source row.
  parallel_for(h * factor, [&](int first, int end) {
    for (int oy = first; oy < end; ++oy) {
      // With factor 3, output rows 0, 1 and 2 read source row 0, and row 7 reads row 2.
      const std::uint8_t* in = src + static_cast<std::size_t>(oy / factor) * static_cast<std::size_t>(w) * 4;
      std::uint8_t* o = dst + static_cast<std::size_t>(oy) * out_pitch;
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = load_pixel(in + static_cast<std::size_t>(x) * 4);
        for (int k = 0; k < factor; ++k, o += 4) store_pixel(o, p);
      }
    }
  });
}

std::vector<std::uint8_t> nearest_scale(const std::vector<std::uint8_t>& rgba, int w, int h, int factor) {
  std::vector<std::uint8_t> out;
  nearest_scale_into(rgba, w, h, factor, out);
  return out;
}

}  // namespace vardoke::enhance
