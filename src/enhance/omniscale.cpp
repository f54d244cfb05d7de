#include "enhance/omniscale.h"

#include <cmath>
#include <stdexcept>

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

// R, G, B, A as four floats; each channel is computed with exactly the scalar operations, four at a
// time (no fused multiply-add), so the result does not depend on how the compiler packs the lanes.
typedef float Lanes __attribute__((vector_size(16)));
typedef std::int32_t IntLanes __attribute__((vector_size(16)));

struct Colour {
  Lanes v;
};

struct Luma {  // comparison colour
  float y, u, v;
};

inline Colour operator*(float k, const Colour& c) { return {k * c.v}; }
inline Colour operator+(const Colour& p, const Colour& q) { return {p.v + q.v}; }
inline Colour operator/(const Colour& c, float k) { return {c.v / k}; }

// Inlined: it runs several times for every blended output pixel.
[[gnu::always_inline]] inline Colour mix(const Colour& p, const Colour& q, float t) {
  const float s = 1.0f - t;
  return {p.v * s + q.v * t};
}

bool different(const Luma& p, const Luma& q) {
  return std::fabs(p.y - q.y) > 0.018f || std::fabs(p.u - q.u) > 0.002f || std::fabs(p.v - q.v) > 0.005f;
}

// Each channel to the nearest byte: trunc(clamp(v × 255 + 0.5, 0, 255)).
inline void store_colour(std::uint8_t* out, const Colour& c) {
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
}

// The neighbourhood of one source pixel mirrored into one quarter: w[0..8] are w0..w8.
struct Quarter {
  int index[9];
  unsigned pattern;
  int rule;
  int bias;  // of the wide diagonal; computed on first need
  bool bias_known;
};

// The working tables of the calling thread; they only grow, so repeated scales reuse their storage.
struct OmniScratch {
  std::vector<float> offset;
  std::vector<int> side;
  std::vector<Colour> colour;
  std::vector<Luma> luma;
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
  int at(int x, int y) const { return clamp_index(y, h_) * w_ + clamp_index(x, w_); }
  void prepare(Quarter& q, int x, int y, int sx, int sy) const;
  int wide_bias(Quarter& q, int x, int y, int sx, int sy) const;
  Colour shade(Quarter& q, int x, int y, int sx, int sy, float px, float py) const;
  Colour corner(const Quarter& q, float px, float py) const;

  const Colour& c(int i) const { return colour_[static_cast<std::size_t>(i)]; }
  const Luma& l(int i) const { return luma_[static_cast<std::size_t>(i)]; }

  const std::vector<std::uint8_t>& rgba_;
  int w_, h_, factor_;
  float ps_, ps5_;
  // For each block column or row k: the mirrored offset (k + 0.5) / factor folded into the top-left
  // quarter, and the side (+1 or −1) the quarter looks at.
  std::vector<float>& offset_;
  std::vector<int>& side_;
  std::vector<Colour>& colour_;
  std::vector<Luma>& luma_;
};

OmniScaler::OmniScaler(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, OmniScratch& scratch)
    : rgba_(rgba),
      w_(w),
      h_(h),
      factor_(factor),
      offset_(scratch.offset),
      side_(scratch.side),
      colour_(scratch.colour),
      luma_(scratch.luma) {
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
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  colour_.resize(n);
  luma_.resize(n);
  Colour* colour = colour_.data();
  Luma* luma = luma_.data();
  parallel_for(h, [&](int first, int end) {
    const std::size_t row = static_cast<std::size_t>(w);
    for (std::size_t i = static_cast<std::size_t>(first) * row; i < static_cast<std::size_t>(end) * row; ++i) {
      const std::uint8_t* p = rgba.data() + 4 * i;
      const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f, a = p[3] / 255.0f;
      colour[i] = Colour{Lanes{r, g, b, a}};
      luma[i] = {0.25f * g + 0.25f * r + 0.25f * b, 0.25f * r - 0.25f * b, 0.25f * g - 0.125f * r - 0.125f * b};
    }
  });
}

void OmniScaler::prepare(Quarter& q, int x, int y, int sx, int sy) const {
  q.index[0] = at(x - sx, y - sy);
  q.index[1] = at(x, y - sy);
  q.index[2] = at(x + sx, y - sy);
  q.index[3] = at(x - sx, y);
  q.index[4] = at(x, y);
  q.index[5] = at(x + sx, y);
  q.index[6] = at(x - sx, y + sy);
  q.index[7] = at(x, y + sy);
  q.index[8] = at(x + sx, y + sy);
  const Luma& e = l(q.index[4]);
  unsigned p = 0;
  for (int i = 0, bit = 0; i < 9; ++i) {
    if (i == 4) continue;
    if (different(l(q.index[i]), e)) p |= 1u << bit;
    ++bit;
  }
  q.pattern = p;
  q.bias_known = false;
  q.bias = 0;
  const std::uint16_t entry = omniscale_pattern_rule(p);
  const auto diff = [&](int i, int j) { return different(l(q.index[i]), l(q.index[j])); };
  if ((entry & (1u << 5)) && diff(1, 5)) {
    q.rule = 1;
  } else if ((entry & (1u << 6)) && diff(7, 3)) {
    q.rule = 2;
  } else if ((entry & (1u << 7)) && diff(3, 1)) {
    q.rule = 3;
  } else if ((entry & (1u << 8)) && diff(3, 1)) {
    q.rule = 4;
  } else {
    q.rule = entry & 0x1F;
  }
}

int OmniScaler::wide_bias(Quarter& q, int x, int y, int sx, int sy) const {
  if (!q.bias_known) {
    const int extra[7] = {at(x - 2 * sx, y - 2 * sy), at(x - sx, y - 2 * sy), at(x, y - 2 * sy),
                          at(x + sx, y - 2 * sy),     at(x - 2 * sx, y - sy), at(x - 2 * sx, y),
                          at(x - 2 * sx, y + sy)};
    const Luma& e = l(q.index[4]);
    int bits = 0;
    for (unsigned p = q.pattern; p != 0; p &= p - 1) ++bits;
    for (int i : extra) bits += different(l(i), e) ? 1 : 0;
    q.bias = bits - 7;
    q.bias_known = true;
  }
  return q.bias;
}

Colour OmniScaler::corner(const Quarter& q, float px, float py) const {
  const Colour& w0 = c(q.index[0]);
  const Colour& w1 = c(q.index[1]);
  const Colour& w3 = c(q.index[3]);
  if (different(l(q.index[0]), l(q.index[1])) || different(l(q.index[0]), l(q.index[3]))) {
    return mix(w1, w3, py - px + 0.5f);
  }
  return mix(mix(0.375f * w1 + 0.25f * w0 + 0.375f * w3, w3, 2.0f * py), w1, 2.0f * px);
}

Colour OmniScaler::shade(Quarter& q, int x, int y, int sx, int sy, float px, float py) const {
  const Colour& w0 = c(q.index[0]);
  const Colour& w1 = c(q.index[1]);
  const Colour& w3 = c(q.index[3]);
  const Colour& w4 = c(q.index[4]);
  const float ps = ps_;
  const float ps5 = ps5_;
  switch (q.rule) {
    case 1:
    case 12:
      return mix(w4, w3, 0.5f - px);
    case 2:
    case 13:
      return mix(w4, w1, 0.5f - py);
    case 3:
      return w4;
    case 4:
      return mix(w4, mix(w4, w0, 0.5f - px), 0.5f - py);
    case 5:
      return mix(mix(0.375f * w0 + 0.25f * w1 + 0.375f * w4, 0.5f * w4 + 0.5f * w1, 2.0f * px), w4, 2.0f * py);
    case 6:
      return mix(mix(0.375f * w0 + 0.25f * w3 + 0.375f * w4, 0.5f * w4 + 0.5f * w3, 2.0f * py), w4, 2.0f * px);
    case 7: {  // curved corner
      const float dx = px - 0.5f;
      const float dy = py - 0.5f;
      const float dist = std::sqrt(dx * dx + dy * dy);
      if (dist < 0.5f - ps / 2.0f) return w4;
      const Colour r = corner(q, px, py);
      if (dist > 0.5f + ps / 2.0f) return r;
      return mix(w4, r, (dist - 0.5f + ps / 2.0f) / ps);
    }
    case 8: {  // 1:2 slope towards w1
      const float dist = px - 2.0f * py;
      if (dist > ps5 / 2.0f) return w1;
      const Colour k = mix(w3, w4, px + 0.5f);
      if (dist < -ps5 / 2.0f) return k;
      return mix(k, w1, (dist + ps5 / 2.0f) / ps5);
    }
    case 9: {  // 1:2 slope towards w3
      const float dist = py - 2.0f * px;
      if (dist > ps5 / 2.0f) return w3;
      const Colour k = mix(w1, w4, py + 0.5f);
      if (dist < -ps5 / 2.0f) return k;
      return mix(k, w3, (dist + ps5 / 2.0f) / ps5);
    }
    case 10:
    case 11: {  // shallow edge
      const float d = q.rule == 10 ? px + 2.0f * py : py + 2.0f * px;
      if (d > 1.0f + ps5 / 2.0f) return w4;
      const Colour r = corner(q, px, py);
      if (d < 1.0f - ps5 / 2.0f) return r;
      return mix(r, w4, (d + ps5 / 2.0f - 1.0f) / ps5);
    }
    case 14:
      return mix(w4, w0, (1.0f - px - py) / 2.0f);
    case 15: {  // diagonal edge
      const float dist = px + py;
      if (dist > 0.5f + ps / 2.0f) return w4;
      const Colour r = corner(q, px, py);
      if (dist < 0.5f - ps / 2.0f) return r;
      return mix(r, w4, (dist + ps / 2.0f - 0.5f) / ps);
    }
    case 16:
      return mix(mix(w4, w3, 0.5f - px), mix(w1, (w1 + w3) / 2.0f, 0.5f - px), 0.5f - py);
    case 17:
      return mix(mix(w4, w3, 0.5f - px), mix(w1, w0, 0.5f - px), 0.5f - py);
    default: {  // 18, wide diagonal
      const float dist = px + py;
      if (dist > 0.5f + ps / 2.0f) return w4;
      if (wide_bias(q, x, y, sx, sy) > 0) return w4;
      const Colour k = mix(w1, w3, py - px + 0.5f);
      if (dist < 0.5f - ps / 2.0f) return k;
      return mix(k, w4, (dist + ps / 2.0f - 0.5f) / ps);
    }
  }
}

void OmniScaler::scale_rows(std::uint8_t* out, int first, int end) const {
  const int f = factor_;
  const std::size_t out_pitch = static_cast<std::size_t>(w_) * static_cast<std::size_t>(f) * 4;
  for (int y = first; y < end; ++y) {
    const std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) * 4;
    const int ya = clamp_index(y - 1, h_), yb = clamp_index(y + 1, h_);
    for (int x = 0; x < w_; ++x) {
      std::uint8_t* block = out + static_cast<std::size_t>(y) * f * out_pitch + static_cast<std::size_t>(x) * f * 4;
      const std::uint32_t e = load_pixel(row + static_cast<std::size_t>(x) * 4);
      // A block inside a flat area: every rule gives the pixel's own colour back exactly.
      bool flat = true;
      const int xl = clamp_index(x - 1, w_), xr = clamp_index(x + 1, w_);
      for (int ny : {ya, y, yb}) {
        const std::uint8_t* nrow = rgba_.data() + static_cast<std::size_t>(ny) * static_cast<std::size_t>(w_) * 4;
        flat = flat && load_pixel(nrow + static_cast<std::size_t>(xl) * 4) == e &&
               load_pixel(nrow + static_cast<std::size_t>(x) * 4) == e &&
               load_pixel(nrow + static_cast<std::size_t>(xr) * 4) == e;
      }
      if (flat) {
        for (int j = 0; j < f; ++j) {
          std::uint8_t* o = block + static_cast<std::size_t>(j) * out_pitch;
          for (int k = 0; k < f; ++k) store_pixel(o + 4 * k, e);
        }
        continue;
      }
      Quarter quarters[4];
      bool ready[4] = {false, false, false, false};
      for (int j = 0; j < f; ++j) {
        const float py = offset_[static_cast<std::size_t>(j)];
        const int sy = side_[static_cast<std::size_t>(j)];
        std::uint8_t* o = block + static_cast<std::size_t>(j) * out_pitch;
        for (int k = 0; k < f; ++k, o += 4) {
          const float px = offset_[static_cast<std::size_t>(k)];
          const int sx = side_[static_cast<std::size_t>(k)];
          const int qi = (sx < 0 ? 1 : 0) + (sy < 0 ? 2 : 0);
          if (!ready[qi]) {
            prepare(quarters[qi], x, y, sx, sy);
            ready[qi] = true;
          }
          store_colour(o, shade(quarters[qi], x, y, sx, sy, px, py));
        }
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
