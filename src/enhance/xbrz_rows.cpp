// The xBRZ row sweep: the corner pre-pass over every group of four pixels, handed on through a row
// buffer, and the corner blending of each pixel's block.
#include <algorithm>

#include "enhance/xbrz.h"
#include "enhance/xbrz_shapes.h"

namespace vardoke::enhance {
namespace {

constexpr std::uint8_t kNone = static_cast<std::uint8_t>(XbrzBlend::None);
constexpr std::uint8_t kNormal = static_cast<std::uint8_t>(XbrzBlend::Normal);
constexpr std::uint8_t kDominant = static_cast<std::uint8_t>(XbrzBlend::Dominant);

// Blend types of the four corners that meet at the centre of a group of four pixels F G / J K.
struct GroupCorners {
  std::uint8_t f = kNone;  // bottom-right corner of F
  std::uint8_t g = kNone;  // bottom-left corner of G
  std::uint8_t j = kNone;  // top-right corner of J
  std::uint8_t k = kNone;  // top-left corner of K
};

class Sweep {
 public:
  Sweep(const std::uint32_t* px, int w, int h, const XbrzConfig& cfg, XbrzDistance kind)
      : px_(px), w_(w), h_(h), cfg_(cfg), kind_(kind) {}

  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  }
  GroupCorners group(int x, int y) const;
  // Blends the corners of the block of pixel (x, y); `block` is its top-left cell.
  void blend_corners(std::uint32_t* block, std::size_t pitch, int s, int x, int y, std::uint8_t corners) const;

 private:
  double dist(std::uint32_t p, std::uint32_t q) const { return xbrz_distance(p, q, kind_); }
  bool alike(std::uint32_t p, std::uint32_t q) const { return dist(p, q) < cfg_.color_tolerance; }

  const std::uint32_t* px_;
  int w_, h_;
  const XbrzConfig& cfg_;
  XbrzDistance kind_;
};

GroupCorners Sweep::group(int x, int y) const {
  GroupCorners out;
  const std::uint32_t f = at(x, y), g = at(x + 1, y), j = at(x, y + 1), k = at(x + 1, y + 1);
  if ((f == g && j == k) || (f == j && g == k)) return out;
  const std::uint32_t b = at(x, y - 1), c = at(x + 1, y - 1);
  const std::uint32_t e = at(x - 1, y), h = at(x + 2, y);
  const std::uint32_t i = at(x - 1, y + 1), l = at(x + 2, y + 1);
  const std::uint32_t n = at(x, y + 2), o = at(x + 1, y + 2);
  const double s1 = dist(i, f) + dist(f, c) + dist(n, k) + dist(k, h) + cfg_.center_weight * dist(j, g);
  const double s2 = dist(e, j) + dist(j, o) + dist(b, g) + dist(g, l) + cfg_.center_weight * dist(f, k);
  if (s1 < s2) {
    const std::uint8_t type = cfg_.dominant_ratio * s1 < s2 ? kDominant : kNormal;
    if (f != g && f != j) out.f = type;
    if (k != j && k != g) out.k = type;
  } else if (s2 < s1) {
    const std::uint8_t type = cfg_.dominant_ratio * s2 < s1 ? kDominant : kNormal;
    if (j != f && j != k) out.j = type;
    if (g != f && g != k) out.g = type;
  }
  return out;
}

// Block cell (i, j) of the view turned for pass k, as a cell of the real block.
inline void turn_cell(int k, int s, int i, int j, int& row, int& col) {
  switch (k) {
    case 0: row = i; col = j; break;
    case 1: row = s - 1 - j; col = i; break;
    case 2: row = s - 1 - i; col = s - 1 - j; break;
    default: row = j; col = s - 1 - i; break;
  }
}

void paint(std::uint32_t* block, std::size_t pitch, int s, int k, std::span<const XbrzCell> shape,
           std::uint32_t colour) {
  for (const XbrzCell& cell : shape) {
    int row = 0, col = 0;
    turn_cell(k, s, cell.row, cell.col, row, col);
    std::uint32_t& target = block[static_cast<std::size_t>(row) * pitch + static_cast<std::size_t>(col)];
    if (cell.n == 0) {
      target = colour;
    } else {
      xbrz_blend_toward(target, colour, cell.m, cell.n);
    }
  }
}

void Sweep::blend_corners(std::uint32_t* block, std::size_t pitch, int s, int x, int y,
                          std::uint8_t corners) const {
  const std::uint32_t w[9] = {at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1), at(x - 1, y), at(x, y),
                              at(x + 1, y),     at(x - 1, y + 1), at(x, y + 1), at(x + 1, y + 1)};
  // The window's a..i as seen by each pass, turned so that its corner lies at the bottom right.
  static constexpr int kView[4][9] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8},  // bottom-right
      {6, 3, 0, 7, 4, 1, 8, 5, 2},  // top-right
      {8, 7, 6, 5, 4, 3, 2, 1, 0},  // top-left
      {2, 5, 8, 1, 4, 7, 0, 3, 6},  // bottom-left
  };
  const XbrzShapes& shapes = xbrz_shapes(s);
  for (int k = 0; k < 4; ++k) {
    const unsigned rot = ((static_cast<unsigned>(corners) << (2 * k)) | (static_cast<unsigned>(corners) >> (8 - 2 * k))) & 0xFFu;
    const unsigned t = (rot >> 4) & 3u;
    if (t == kNone) continue;
    const int* v = kView[k];
    const std::uint32_t b = w[v[1]], c = w[v[2]], d = w[v[3]], e = w[v[4]];
    const std::uint32_t f = w[v[5]], g = w[v[6]], h = w[v[7]], i = w[v[8]];

    bool line = true;
    if (t != kDominant) {
      if (((rot >> 2) & 3u) != kNone && !alike(e, g)) {
        line = false;
      } else if (((rot >> 6) & 3u) != kNone && !alike(e, c)) {
        line = false;
      } else if (!alike(e, i) && alike(g, h) && alike(h, i) && alike(i, f) && alike(f, c)) {
        line = false;
      }
    }
    const std::uint32_t colour = dist(e, f) <= dist(e, h) ? f : h;
    if (!line) {
      paint(block, pitch, s, k, shapes.corner, colour);
      continue;
    }
    const double fg = dist(f, g);
    const double hc = dist(h, c);
    const bool shallow = cfg_.steep_ratio * fg <= hc && e != g && d != g;
    const bool steep = cfg_.steep_ratio * hc <= fg && e != c && b != c;
    if (shallow && steep) {
      paint(block, pitch, s, k, shapes.steep_and_shallow, colour);
    } else if (shallow) {
      paint(block, pitch, s, k, shapes.shallow, colour);
    } else if (steep) {
      paint(block, pitch, s, k, shapes.steep, colour);
    } else {
      paint(block, pitch, s, k, shapes.diagonal, colour);
    }
  }
}

template <int S>
void scale_rows(const std::uint32_t* source, std::uint32_t* target, int ws, int hs, const XbrzConfig& cfg,
                XbrzDistance kind, int first_row, int end_row) {
  const int first = std::max(first_row, 0);
  const int end = std::min(end_row, hs);
  if (first >= end || ws <= 0) return;
  const Sweep sweep(source, ws, hs, cfg, kind);
  const std::size_t pitch = static_cast<std::size_t>(ws) * S;
  // The corner bytes of the next row live in the last ws bytes of the range's own output, which the
  // blocks of the last row overwrite only after reading them.
  std::uint8_t* buffer =
      reinterpret_cast<std::uint8_t*>(target + static_cast<std::size_t>(end) * S * pitch) - ws;

  // Seed from the row above the range (the top corners of its first row).
  {
    const int y = first - 1;
    buffer[0] = static_cast<std::uint8_t>(sweep.group(-1, y).k << kCornerTopLeft);
    for (int x = 0; x < ws; ++x) {
      const GroupCorners gc = sweep.group(x, y);
      buffer[x] = static_cast<std::uint8_t>(buffer[x] | (gc.j << kCornerTopRight));
      if (x + 1 < ws) buffer[x + 1] = static_cast<std::uint8_t>(gc.k << kCornerTopLeft);
    }
  }

  for (int y = first; y < end; ++y) {
    std::uint32_t* out_row = target + static_cast<std::size_t>(y) * S * pitch;
    const GroupCorners left = sweep.group(-1, y);
    std::uint8_t carry = static_cast<std::uint8_t>(left.k << kCornerTopLeft);
    buffer[0] = static_cast<std::uint8_t>(buffer[0] | (left.g << kCornerBottomLeft));
    for (int x = 0; x < ws; ++x) {
      const GroupCorners gc = sweep.group(x, y);
      const std::uint8_t cur = static_cast<std::uint8_t>(buffer[x] | (gc.f << kCornerBottomRight));
      carry = static_cast<std::uint8_t>(carry | (gc.j << kCornerTopRight));
      buffer[x] = carry;
      if (x + 1 < ws) {
        carry = static_cast<std::uint8_t>(gc.k << kCornerTopLeft);
        buffer[x + 1] = static_cast<std::uint8_t>(buffer[x + 1] | (gc.g << kCornerBottomLeft));
      }
      std::uint32_t* block = out_row + static_cast<std::size_t>(x) * S;
      const std::uint32_t colour = sweep.at(x, y);
      for (int i = 0; i < S; ++i) std::fill_n(block + static_cast<std::size_t>(i) * pitch, S, colour);
      if (cur != 0) sweep.blend_corners(block, pitch, S, x, y, cur);
    }
  }
}

}  // namespace

void xbrz_scale_rows(int factor, const std::uint32_t* source, std::uint32_t* target, int source_width,
                     int source_height, const XbrzConfig& config, XbrzDistance distance, int first_row,
                     int end_row) {
  switch (factor) {
    case 2: scale_rows<2>(source, target, source_width, source_height, config, distance, first_row, end_row); break;
    case 3: scale_rows<3>(source, target, source_width, source_height, config, distance, first_row, end_row); break;
    case 4: scale_rows<4>(source, target, source_width, source_height, config, distance, first_row, end_row); break;
    case 5: scale_rows<5>(source, target, source_width, source_height, config, distance, first_row, end_row); break;
    case 6: scale_rows<6>(source, target, source_width, source_height, config, distance, first_row, end_row); break;
    default: break;
  }
}

}  // namespace vardoke::enhance
