#pragma once
// The whole-image form of the xBRZ row sweep that xbrz_scale_into runs: the source is the extended
// image as RGBA words inside a margin of zero words, with the distances of every diagonal pair worked
// out beforehand, and each pixel's block goes straight into the RGBA result without its border.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "enhance/xbrz.h"

namespace vardoke::enhance {

// Words of the extended image and its diagonal distances. Position (x, y), −2 ≤ x < width + 2 and
// −2 ≤ y < height + 2, is element (y + 2)·pitch + x + 2 of each array; words outside the image are 0.
// diag holds d(word(x, y), word(x + 1, y + 1)) and anti d(word(x + 1, y), word(x, y + 1)) for
// −2 ≤ x ≤ width and −2 ≤ y ≤ height.
struct XbrzTables {
  const std::uint32_t* words;  // RGBA words (the little-endian word of R, G, B, A)
  const double* diag;
  const double* anti;
  std::size_t pitch;
  int width, height;
  XbrzDistance distance;
};

// The sizes of the arrays above for an extended image of width × height.
inline std::size_t xbrz_table_pitch(int width) { return static_cast<std::size_t>(width) + 4; }
inline std::size_t xbrz_table_size(int width, int height) {
  return xbrz_table_pitch(width) * (static_cast<std::size_t>(height) + 4);
}

// The distance of two RGBA words (the distance itself is defined on ARGB words).
double xbrz_rgba_distance(std::uint32_t p, std::uint32_t q, XbrzDistance distance);

// The two word kinds' distance functions, for the cache below.
struct XbrzArgbDistance {
  XbrzDistance kind;
  double operator()(std::uint32_t p, std::uint32_t q) const { return xbrz_distance(p, q, kind); }
};
struct XbrzRgbaDistance {
  XbrzDistance kind;
  double operator()(std::uint32_t p, std::uint32_t q) const { return xbrz_rgba_distance(p, q, kind); }
};

// Remembers the last distance of each of a few hundred colour pairs: a picture holds few colours and
// their pairs recur all over it. The distance is symmetric, so a pair is kept in one order. Holds
// words of one kind (ARGB or RGBA) with their distance function `fn(p, q)`.
template <typename Fn>
class XbrzDistanceCache {
 public:
  explicit XbrzDistanceCache(Fn fn) : fn_(fn) {}
  double operator()(std::uint32_t p, std::uint32_t q) {
    if (p == q) return 0.0;  // what the formula gives for equal words
    if (p > q) std::swap(p, q);
    Entry& e = entries_[((p * 0x9E3779B1u) ^ (q * 0x85EBCA77u)) >> (32 - kBits)];
    if (e.p != p || e.q != q) e = {p, q, fn_(p, q)};
    return e.d;
  }

 private:
  static constexpr int kBits = 9;
  struct Entry {
    std::uint32_t p = 0, q = 0;  // 0, 0 never misleads: equal words are answered before the lookup
    double d = 0.0;
  };
  Fn fn_;
  Entry entries_[1 << kBits];
};

// Sweeps the extended rows [first_row, end_row) like xbrz_scale_rows and writes the blocks of the
// pixels at least `border` pixels inside the extended image into `out`, an RGBA image of
// (width − 2·border)·factor × (height − 2·border)·factor pixels. `corners` holds `width` bytes per
// extended row; the sweep of a range uses the bytes of its first row as its row buffer.
void xbrz_sweep_rows(int factor, const XbrzTables& tables, int border, std::uint8_t* out, std::uint8_t* corners,
                     const XbrzConfig& config, int first_row, int end_row);

}  // namespace vardoke::enhance
