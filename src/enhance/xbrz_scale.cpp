#include <stdexcept>
#include <vector>

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"
#include "enhance/xbrz.h"
#include "enhance/xbrz_sweep.h"

namespace vardoke::enhance {
namespace {

// Every window the rules read for a real pixel lies inside a border this wide.
constexpr int kBorder = 2;

// The working tables of the calling thread: the extended image as RGBA words, its diagonal distances
// and the corner bytes of the row sweeps. They only grow, so repeated scales of one size touch memory
// that is already mapped.
struct XbrzScratch {
  std::vector<std::uint32_t> words;
  std::vector<double> diag;
  std::vector<double> anti;
  std::vector<std::uint8_t> corners;
};

XbrzScratch& xbrz_scratch() {
  thread_local XbrzScratch scratch;
  return scratch;
}

// Makes `v` hold n elements, keeping its storage when it is large enough; the old values are not kept.
template <typename T>
void fit(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) {
    v = {};
    v.reserve(n);
  }
  v.resize(n);
}

}  // namespace

void xbrz_scale_into(const std::vector<std::uint8_t>& rgba, int width, int height, int factor,
                     std::vector<std::uint8_t>& out, XbrzDistance distance) {
  if (factor < 2 || factor > 6) throw std::invalid_argument("xbrz_scale_with: factor must be 2 to 6");
  checked_rgba_bytes(rgba, width, height, "xbrz_scale_with");
  const std::size_t result_bytes = scaled_rgba_bytes(width, height, factor, "xbrz_scale_with");
  out.resize(result_bytes);
  if (result_bytes == 0) return;
  const int ew = width + 2 * kBorder;
  const int eh = height + 2 * kBorder;
  const XbrzConfig config;
  XbrzScratch& scratch = xbrz_scratch();

  // The extended image as words with a margin of zeros, and the distance of every diagonal pair the
  // corner pre-pass reads, each computed once instead of once per group that reads it.
  const std::size_t size = xbrz_table_size(ew, eh);
  const std::size_t pitch = xbrz_table_pitch(ew);
  fit(scratch.words, size);
  fit(scratch.diag, size);
  fit(scratch.anti, size);
  fit(scratch.corners, static_cast<std::size_t>(ew) * static_cast<std::size_t>(eh));
  std::uint32_t* words = scratch.words.data();
  double* diag = scratch.diag.data();
  double* anti = scratch.anti.data();
  // Extended position (x, y) is the source pixel (clamp(x − 2), clamp(y − 2)) for 0 ≤ x < ew and
  // 0 ≤ y < eh; the table row r holds y = r − 2.
  const std::uint8_t* src = rgba.data();
  parallel_for(eh + 4, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      std::uint32_t* line = words + static_cast<std::size_t>(r) * pitch;
      const int y = r - 2;
      if (y < 0 || y >= eh) {
        std::fill_n(line, pitch, 0u);
        continue;
      }
      const std::uint8_t* row =
          src + static_cast<std::size_t>(clamp_index(y - kBorder, height)) * static_cast<std::size_t>(width) * 4;
      line[0] = line[1] = line[pitch - 2] = line[pitch - 1] = 0;
      for (int x = 0; x < ew; ++x) {
        line[x + 2] = load_pixel(row + static_cast<std::size_t>(clamp_index(x - kBorder, width)) * 4);
      }
    }
  });
  parallel_for(eh + 3, [&](int first, int end) {
    XbrzDistanceCache dist(XbrzRgbaDistance{distance});
    for (int r = first; r < end; ++r) {
      const std::uint32_t* line = words + static_cast<std::size_t>(r) * pitch;
      const std::uint32_t* next = line + pitch;
      double* d = diag + static_cast<std::size_t>(r) * pitch;
      double* a = anti + static_cast<std::size_t>(r) * pitch;
      for (std::size_t c = 0; c + 1 < pitch; ++c) {
        d[c] = dist(line[c], next[c + 1]);
        a[c] = dist(line[c + 1], next[c]);
      }
    }
  });

  // The row sweep over the extended rows, each inner block written straight into the result.
  const XbrzTables tables{words, diag, anti, pitch, ew, eh, distance};
  std::uint8_t* corners = scratch.corners.data();
  std::uint8_t* dst = out.data();
  parallel_for(eh, [&](int first, int end) {
    xbrz_sweep_rows(factor, tables, kBorder, dst, corners, config, first, end);
  });
}

std::vector<std::uint8_t> xbrz_scale_with(const std::vector<std::uint8_t>& rgba, int width, int height, int factor,
                                          XbrzDistance distance) {
  std::vector<std::uint8_t> out;
  xbrz_scale_into(rgba, width, height, factor, out, distance);
  return out;
}

}  // namespace vardoke::enhance
