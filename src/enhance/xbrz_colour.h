#pragma once
// Colour arithmetic of the xBRZ scaler on ARGB words (A·2^24 + R·2^16 + G·2^8 + B): the perceptual
// distance that weighs alpha in, and the alpha-weighted blend of one output cell toward a colour.
#include <cmath>
#include <cstdint>

namespace vardoke::enhance {

// The choice of colour distance. Both give the same values; the table form only looks alpha up.
enum class XbrzDistance : int { YCbCr = 0, YCbCrTable = 1 };

inline std::uint32_t xbrz_alpha(std::uint32_t p) { return p >> 24; }
inline std::uint32_t xbrz_red(std::uint32_t p) { return (p >> 16) & 0xFFu; }
inline std::uint32_t xbrz_green(std::uint32_t p) { return (p >> 8) & 0xFFu; }
inline std::uint32_t xbrz_blue(std::uint32_t p) { return p & 0xFFu; }

namespace detail {
inline constexpr double kKb = 0.0593;  // BT.2020 luma weights
inline constexpr double kKr = 0.2627;

// i / 255 for every alpha byte.
struct AlphaTable {
  double v[256];
  constexpr AlphaTable() : v{} {
    for (int i = 0; i < 256; ++i) v[i] = i / 255.0;
  }
};
inline constexpr AlphaTable kAlphaTable{};

// Distance of the colour channels alone, in the YCbCr space, with no extra luma weight.
inline double ycbcr_distance(std::uint32_t p, std::uint32_t q) {
  const double kg = 1 - kKb - kKr;
  const double dr = static_cast<double>(static_cast<int>(xbrz_red(p)) - static_cast<int>(xbrz_red(q)));
  const double dg = static_cast<double>(static_cast<int>(xbrz_green(p)) - static_cast<int>(xbrz_green(q)));
  const double db = static_cast<double>(static_cast<int>(xbrz_blue(p)) - static_cast<int>(xbrz_blue(q)));
  double y = dg * kg + dr * kKr;
  y = y + db * kKb;
  const double cb = (db - y) * (0.5 / (1 - kKb));
  const double cr = (dr - y) * (0.5 / (1 - kKr));
  return std::sqrt(cb * cb + y * y + cr * cr);
}
}  // namespace detail

// min(αp, αq)·D + 255·|αp − αq| with α = alpha / 255: two fully transparent pixels are 0 apart
// whatever their colour, a fully transparent and a fully opaque one exactly 255.
inline double xbrz_distance(std::uint32_t p, std::uint32_t q, XbrzDistance kind = XbrzDistance::YCbCr) {
  const double d = detail::ycbcr_distance(p, q);
  double ap, aq;
  if (kind == XbrzDistance::YCbCrTable) {
    if (xbrz_alpha(p) == 255 && xbrz_alpha(q) == 255) return d;
    ap = detail::kAlphaTable.v[xbrz_alpha(p)];
    aq = detail::kAlphaTable.v[xbrz_alpha(q)];
  } else {
    ap = xbrz_alpha(p) / 255.0;
    aq = xbrz_alpha(q) / 255.0;
  }
  return ap < aq ? ap * d + 255 * (aq - ap) : aq * d + 255 * (ap - aq);
}

// Moves `cell` toward `colour` with weight m/n, each colour weighted by its alpha; colour channels
// and alpha are rounded to nearest (halves up). Both transparent: the cell becomes 0.
inline void xbrz_blend_toward(std::uint32_t& cell, std::uint32_t colour, std::uint32_t m, std::uint32_t n) {
  const std::uint32_t wc = xbrz_alpha(colour) * m;
  const std::uint32_t wb = xbrz_alpha(cell) * (n - m);
  const std::uint32_t sum = wc + wb;
  if (sum == 0) {
    cell = 0;
    return;
  }
  const auto chan = [&](std::uint32_t c, std::uint32_t b) { return (c * wc + b * wb + sum / 2) / sum; };
  const std::uint32_t a = (sum + n / 2) / n;
  cell = (a << 24) | (chan(xbrz_red(colour), xbrz_red(cell)) << 16) |
         (chan(xbrz_green(colour), xbrz_green(cell)) << 8) | chan(xbrz_blue(colour), xbrz_blue(cell));
}

}  // namespace vardoke::enhance
