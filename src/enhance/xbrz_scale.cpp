#include <stdexcept>
#include <vector>

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"
#include "enhance/xbrz.h"

namespace vardoke::enhance {
namespace {

// Every window the rules read for a real pixel lies inside a border this wide.
constexpr int kBorder = 2;

// The working images of the calling thread: the bordered input and the bordered output as ARGB words.
// They only grow, so repeated scales of one size touch memory that is already mapped.
struct XbrzScratch {
  std::vector<std::uint32_t> extended;
  std::vector<std::uint32_t> scaled;
};

XbrzScratch& xbrz_scratch() {
  thread_local XbrzScratch scratch;
  return scratch;
}

// Makes `v` hold n words, keeping its storage when it is large enough; the old words are not kept.
void fit(std::vector<std::uint32_t>& v, std::size_t n) {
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
  const int s = factor;
  const XbrzConfig config;
  XbrzScratch& scratch = xbrz_scratch();

  // The input as ARGB words, grown by a border that repeats the nearest edge pixel.
  fit(scratch.extended, static_cast<std::size_t>(ew) * static_cast<std::size_t>(eh));
  std::uint32_t* extended = scratch.extended.data();
  const std::uint8_t* src = rgba.data();
  parallel_for(eh, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const std::uint8_t* row =
          src + static_cast<std::size_t>(clamp_index(y - kBorder, height)) * static_cast<std::size_t>(width) * 4;
      std::uint32_t* line = extended + static_cast<std::size_t>(y) * static_cast<std::size_t>(ew);
      for (int x = 0; x < ew; ++x) {
        const std::uint8_t* p = row + static_cast<std::size_t>(clamp_index(x - kBorder, width)) * 4;
        line[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      }
    }
  });

  const std::size_t scaled_pitch = static_cast<std::size_t>(ew) * static_cast<std::size_t>(s);
  fit(scratch.scaled, scaled_pitch * static_cast<std::size_t>(eh) * static_cast<std::size_t>(s));
  std::uint32_t* scaled = scratch.scaled.data();
  parallel_for(eh, [&](int first, int end) {
    xbrz_scale_rows(s, extended, scaled, ew, eh, config, distance, first, end);
  });

  const std::size_t out_w = static_cast<std::size_t>(width) * static_cast<std::size_t>(s);
  std::uint8_t* dst = out.data();
  parallel_for(height * s, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const std::uint32_t* in =
          scaled + static_cast<std::size_t>(y + kBorder * s) * scaled_pitch + static_cast<std::size_t>(kBorder * s);
      std::uint8_t* o = dst + static_cast<std::size_t>(y) * out_w * 4;
      for (std::size_t x = 0; x < out_w; ++x, o += 4) {
        const std::uint32_t p = in[x];
        o[0] = static_cast<std::uint8_t>(p >> 16);
        o[1] = static_cast<std::uint8_t>(p >> 8);
        o[2] = static_cast<std::uint8_t>(p);
        o[3] = static_cast<std::uint8_t>(p >> 24);
      }
    }
  });
}

std::vector<std::uint8_t> xbrz_scale_with(const std::vector<std::uint8_t>& rgba, int width, int height, int factor,
                                          XbrzDistance distance) {
  std::vector<std::uint8_t> out;
  xbrz_scale_into(rgba, width, height, factor, out, distance);
  return out;
}

}  // namespace vardoke::enhance
