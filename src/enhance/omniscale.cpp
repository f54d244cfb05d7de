#include "enhance/omniscale.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "enhance/omniscale_shade.h"
#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

using Lanes = OmniLanes;
using Colour = OmniColour;

struct Luma {  // comparison colour; the fourth lane is 0 so that the three compare as one vector
  float y, u, v, zero;
};

bool different(const Luma& p, const Luma& q) {
#if defined(__SSE2__)
  // The three absolute differences against their thresholds in one vector compare, without branches.
  const __m128 d = _mm_sub_ps(_mm_loadu_ps(&p.y), _mm_loadu_ps(&q.y));
  const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), d);
  return (_mm_movemask_ps(_mm_cmpgt_ps(magnitude, _mm_setr_ps(0.018f, 0.002f, 0.005f, 1.0f))) & 7) != 0;
#else
  return std::fabs(p.y - q.y) > 0.018f || std::fabs(p.u - q.u) > 0.002f || std::fabs(p.v - q.v) > 0.005f;
#endif
}

// Neighbour offsets (dx, dy) in the order of the pattern bits: w0 w1 w2 w3 w5 w6 w7 w8.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// The bit of a pixel's difference mask that holds different(pixel, neighbour at (dx, dy)).
constexpr int direction_bit(int dx, int dy) {
  for (int b = 0; b < 8; ++b) {
    if (kNeighbourDx[b] == dx && kNeighbourDy[b] == dy) return b;
  }
  return -1;
}

// The pattern of quarter (sx, sy) from the difference mask of its centre pixel: pattern bit b is the
// mask bit of the neighbour at (sx·dx_b, sy·dy_b). Quarter index: (sx < 0) + 2·(sy < 0).
struct QuarterPatterns {
  std::uint8_t of[4][256];
  constexpr QuarterPatterns() : of{} {
    for (int qi = 0; qi < 4; ++qi) {
      const int sx = (qi & 1) ? -1 : 1, sy = (qi & 2) ? -1 : 1;
      for (int m = 0; m < 256; ++m) {
        int p = 0;
        for (int b = 0; b < 8; ++b) {
          if (m & (1 << direction_bit(sx * kNeighbourDx[b], sy * kNeighbourDy[b]))) p |= 1 << b;
        }
        of[qi][m] = static_cast<std::uint8_t>(p);
      }
    }
  }
};
constexpr QuarterPatterns kQuarterPatterns{};

// Where the neighbours of one quarter lie, as offsets into the bordered tables, and which mask bits
// hold the neighbour pairs the rules compare.
struct QuarterGeometry {
  int delta[9];  // w0..w8 from the centre
  int wide[7];   // the further pixels of the wide diagonal's bias
  int bit15, bit73, bit31, bit01, bit03;  // mask bit of w5 seen from w1, w3 from w7, w1 from w3, w1 and w3 from w0
};

// The source grown by two repeated pixels on every side, so that a neighbour is a fixed index offset
// and the clamped reads of the rules need no tests.
constexpr int kPad = 2;

// The working tables of the calling thread; they only grow, so repeated scales reuse their storage.
struct OmniScratch {
  std::vector<float> offset;
  std::vector<int> side;
  std::vector<Colour> colour;
  std::vector<Luma> luma;
  std::vector<std::uint32_t> word;
  std::vector<std::uint8_t> mask;  // bit b: different from the neighbour of pattern bit b
};

OmniScratch& omni_scratch() {
  thread_local OmniScratch scratch;
  return scratch;
}

class OmniScaler {
 public:
  OmniScaler(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, OmniScratch& scratch);
  void scale_rows(std::uint8_t* out, int first, int end) const;

 private:
  // Index in the bordered tables of source position (x, y), −2 ≤ x < w + 2 and −2 ≤ y < h + 2.
  int at(int x, int y) const { return (y + kPad) * pw_ + x + kPad; }
  int offset_of(int dx, int dy) const { return dy * pw_ + dx; }
  bool differs(int i, int bit) const { return (mask_[static_cast<std::size_t>(i)] >> bit) & 1u; }
  bool same_as_left(int centre) const;
  OmniQuarter prepare(int centre, int qi) const;
  int wide_bias(int centre, unsigned pattern, int qi) const;

  const Colour& c(int i) const { return colour_[static_cast<std::size_t>(i)]; }
  const Luma& l(int i) const { return luma_[static_cast<std::size_t>(i)]; }

  int w_, factor_;
  int pw_;  // width of the bordered tables
  QuarterGeometry geometry_[4];  // by quarter index (sx < 0) + 2·(sy < 0)
  const std::uint16_t* rules_;   // omniscale_pattern_rule by pattern
  float ps_, ps5_;
  // For each block column or row k: the mirrored offset (k + 0.5) / factor folded into the top-left
  // quarter, and the side (+1 or −1) the quarter looks at.
  std::vector<float>& offset_;
  std::vector<int>& side_;
  std::vector<Colour>& colour_;
  std::vector<Luma>& luma_;
  std::vector<std::uint32_t>& word_;
  std::vector<std::uint8_t>& mask_;
};

OmniScaler::OmniScaler(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, OmniScratch& scratch)
    : w_(w),
      factor_(factor),
      pw_(w + 2 * kPad),
      offset_(scratch.offset),
      side_(scratch.side),
      colour_(scratch.colour),
      luma_(scratch.luma),
      word_(scratch.word),
      mask_(scratch.mask) {
  for (int qi = 0; qi < 4; ++qi) {
    const int sx = (qi & 1) ? -1 : 1, sy = (qi & 2) ? -1 : 1;
    QuarterGeometry& g = geometry_[qi];
    for (int b = 0, n = 0; n < 9; ++n) {
      g.delta[n] = n == 4 ? 0 : offset_of(sx * kNeighbourDx[b], sy * kNeighbourDy[b]);
      if (n != 4) ++b;
    }
    const int wide[7][2] = {{-2 * sx, -2 * sy}, {-sx, -2 * sy}, {0, -2 * sy}, {sx, -2 * sy},
                            {-2 * sx, -sy},     {-2 * sx, 0},   {-2 * sx, sy}};
    for (int n = 0; n < 7; ++n) g.wide[n] = offset_of(wide[n][0], wide[n][1]);
    // The pairs are neighbours: w5 − w1 = (sx, sy), w3 − w7 = (−sx, −sy), w1 − w3 = (sx, −sy),
    // w1 − w0 = (sx, 0) and w3 − w0 = (0, sy).
    g.bit15 = direction_bit(sx, sy);
    g.bit73 = direction_bit(-sx, -sy);
    g.bit31 = direction_bit(sx, -sy);
    g.bit01 = direction_bit(sx, 0);
    g.bit03 = direction_bit(0, sy);
  }
  static const std::array<std::uint16_t, 256> rules = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned p = 0; p < 256; ++p) t[p] = omniscale_pattern_rule(p);
    return t;
  }();
  rules_ = rules.data();
  offset_.clear();
  side_.clear();
  ps_ = std::sqrt(2.0f) / static_cast<float>(factor);
  ps5_ = ps_ * std::sqrt(5.0f);
  for (int k = 0; k < factor; ++k) {
    float p = (static_cast<float>(k) + 0.5f) / static_cast<float>(factor);
    int side = 1;
    if (p > 0.5f) {
      side = -1;
      p = 1.0f - p;
    }
    offset_.push_back(p);
    side_.push_back(side);
  }
  const int ph = h + 2 * kPad;
  const std::size_t n = static_cast<std::size_t>(pw_) * static_cast<std::size_t>(ph);
  colour_.resize(n);
  luma_.resize(n);
  word_.resize(n);
  mask_.resize(n);
  Colour* colour = colour_.data();
  Luma* luma = luma_.data();
  std::uint32_t* word = word_.data();
  const int pw = pw_;
  parallel_for(ph, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(clamp_index(r - kPad, h)) * static_cast<std::size_t>(w) * 4;
      const std::size_t base = static_cast<std::size_t>(r) * static_cast<std::size_t>(pw);
      for (int x = 0; x < pw; ++x) {
        const std::uint8_t* p = row + static_cast<std::size_t>(clamp_index(x - kPad, w)) * 4;
        const std::size_t i = base + static_cast<std::size_t>(x);
        const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f, a = p[3] / 255.0f;
        colour[i] = Colour{Lanes{r, g, b, a}};
        luma[i] = {0.25f * g + 0.25f * r + 0.25f * b, 0.25f * r - 0.25f * b, 0.25f * g - 0.125f * r - 0.125f * b, 0.0f};
        word[i] = load_pixel(p);
      }
    }
  });
  // Difference masks of the source and its first bordered ring (the ring's own neighbours lie in the
  // second ring); different() is symmetric, so the centre's mask gives every pattern bit.
  std::uint8_t* mask = mask_.data();
  int delta[8];
  for (int b = 0; b < 8; ++b) delta[b] = offset_of(kNeighbourDx[b], kNeighbourDy[b]);
  parallel_for(h + 2, [&](int first, int end) {
    for (int r = first + 1; r < end + 1; ++r) {
      for (int x = 1; x < pw - 1; ++x) {
        const int i = r * pw + x;
        unsigned m = 0;
        for (int b = 0; b < 8; ++b) m |= static_cast<unsigned>(different(luma[i], luma[i + delta[b]])) << b;
        mask[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m);
      }
    }
  });
}

// Whether the 5 × 5 pixels around `centre` equal those around its left neighbour (which exists).
bool OmniScaler::same_as_left(int centre) const {
  // Without early exits: where the answer changes from block to block, branches would mispredict.
  const std::uint32_t* word = word_.data();
  std::uint32_t differences = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    const std::uint32_t* row = word + centre + offset_of(0, dy);
    const std::uint32_t first = row[-3];
    for (int dx = -2; dx <= 2; ++dx) differences |= row[dx] ^ first;
  }
  return differences == 0;
}

OmniQuarter OmniScaler::prepare(int centre, int qi) const {
  const QuarterGeometry& g = geometry_[qi];
  // The rules read the colours of w0, w1, w3 and w4 and the masks of w0, w1, w3 and w7.
  const int i0 = centre + g.delta[0], i1 = centre + g.delta[1], i3 = centre + g.delta[3], i7 = centre + g.delta[7];
  const unsigned p = kQuarterPatterns.of[qi][mask_[static_cast<std::size_t>(centre)]];
  OmniQuarter q{&c(i0), &c(i1), &c(i3), &c(centre), word_[static_cast<std::size_t>(centre)], 0, false, 0};
  const unsigned m0 = mask_[static_cast<std::size_t>(i0)];
  q.sharp_corner = ((m0 >> g.bit01) | (m0 >> g.bit03)) & 1u;
  // Rules 1 to 4 hold when their pattern test (entry bits 5 to 8) and their colour test do; the first
  // that holds wins, otherwise the entry's rule. Worked out without branches.
  const std::uint16_t entry = rules_[p];
  const unsigned d15 = differs(i1, g.bit15), d73 = differs(i7, g.bit73), d31 = differs(i3, g.bit31);
  const unsigned hits = (entry >> 5) & (d15 | (d73 << 1) | (d31 << 2) | (d31 << 3));
  q.rule = hits != 0 ? std::countr_zero(hits) + 1 : entry & 0x1F;
  // The wide diagonal's nearest cell, at (0.5, 0.5) / factor, always lies inside the band that asks for
  // the bias, so it is worked out here for every quarter of that rule.
  if (q.rule == 18) q.bias = wide_bias(centre, p, qi);
  return q;
}

int OmniScaler::wide_bias(int centre, unsigned pattern, int qi) const {
  const Luma& e = l(centre);
  int bits = std::popcount(pattern);
  for (int d : geometry_[qi].wide) bits += different(l(centre + d), e) ? 1 : 0;
  return bits - 7;
}

void OmniScaler::scale_rows(std::uint8_t* out, int first, int end) const {
  const int f = factor_;
  const std::size_t out_pitch = static_cast<std::size_t>(w_) * static_cast<std::size_t>(f) * 4;
  // Block rows and columns [0, half) look at the +1 side, [half, f) at the −1 side.
  int half = 0;
  while (half < f && side_[static_cast<std::size_t>(half)] > 0) ++half;
  const std::uint32_t* word = word_.data();
  const int up = offset_of(0, -1), down = offset_of(0, 1);
  const OmniBands bands{offset_.data(), ps_, ps5_};
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < w_; ++x) {
      std::uint8_t* block = out + static_cast<std::size_t>(y) * f * out_pitch + static_cast<std::size_t>(x) * f * 4;
      const int centre = at(x, y);
      const std::uint32_t e = word[centre];
      // A block inside a flat area: every rule gives the pixel's own colour back exactly.
      bool flat = true;
      for (int row : {centre + up, centre, centre + down}) {
        flat = flat && word[row - 1] == e && word[row] == e && word[row + 1] == e;
      }
      if (flat) {
        for (int j = 0; j < f; ++j) {
          std::uint8_t* o = block + static_cast<std::size_t>(j) * out_pitch;
          for (int k = 0; k < f; ++k) store_pixel(o + 4 * k, e);
        }
        continue;
      }
      // Every rule reads only the 5 × 5 pixels around the block's pixel, so a block whose 5 × 5 equals
      // that of its left neighbour repeats its pixels: each of the five rows is one colour over the six
      // pixels the two read, as along horizontal edges and gradients.
      if (x > 0 && same_as_left(centre)) {
        for (int j = 0; j < f; ++j) {
          std::uint8_t* o = block + static_cast<std::size_t>(j) * out_pitch;
          std::memcpy(o, o - static_cast<std::size_t>(f) * 4, static_cast<std::size_t>(f) * 4);
        }
        continue;
      }
      // Quarter (qx, qy) covers block rows [0, half) for qy = 0 and [half, f) for qy = 1, and columns
      // alike; at factor 1 only the first exists.
      const auto quarter = [&](int qx, int qy) {
        omniscale_fill_quarter(prepare(centre, qx + 2 * qy),
                               OmniCells{block, out_pitch, qy == 0 ? 0 : half, qy == 0 ? half : f, qx == 0 ? 0 : half,
                                         qx == 0 ? half : f},
                               bands);
      };
      quarter(0, 0);
      if (f > 1) {
        quarter(1, 0);
        quarter(0, 1);
        quarter(1, 1);
      }
    }
  }
}

}  // namespace

void omniscale_into(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, std::vector<std::uint8_t>& out) {
  if (factor < 1) throw std::invalid_argument("omniscale: factor must be at least 1");
  checked_rgba_bytes(rgba, w, h, "omniscale");
  out.resize(scaled_rgba_bytes(w, h, factor, "omniscale"));
  if (out.empty()) return;
  const OmniScaler scaler(rgba, w, h, factor, omni_scratch());
  std::uint8_t* dst = out.data();
  parallel_for(h, [&](int first, int end) { scaler.scale_rows(dst, first, end); });
}

std::vector<std::uint8_t> omniscale(const std::vector<std::uint8_t>& rgba, int w, int h, int factor) {
  std::vector<std::uint8_t> out;
  omniscale_into(rgba, w, h, factor, out);
  return out;
}

}  // namespace vardoke::enhance
