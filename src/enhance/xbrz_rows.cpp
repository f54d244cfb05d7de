// The xBRZ row sweep: the corner pre-pass over every group of four pixels, handed on through a row
// buffer, and the corner blending of each pixel's block.
#include <algorithm>

#include "enhance/xbrz.h"
#include "enhance/xbrz_shapes.h"
#include "enhance/xbrz_sweep.h"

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

// A word of an RGBA byte image, written in place.
typedef std::uint32_t __attribute__((may_alias)) ImageWord;

// The source of xbrz_scale_rows: ARGB words, reads outside give 0, each distance computed when needed.
class DirectSource {
 public:
  DirectSource(const std::uint32_t* px, int w, int h, XbrzDistance kind) : px_(px), w_(w), h_(h), kind_(kind) {}
  int width() const { return w_; }
  int height() const { return h_; }
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  }
  double dist(std::uint32_t p, std::uint32_t q) const { return xbrz_distance(p, q, kind_); }
  double diag(int x, int y) const { return dist(at(x, y), at(x + 1, y + 1)); }
  double anti(int x, int y) const { return dist(at(x + 1, y), at(x, y + 1)); }

 private:
  const std::uint32_t* px_;
  int w_, h_;
  XbrzDistance kind_;
};

// The source of the whole-image sweep: RGBA words in a zero margin and distance tables.
class TableSource {
 public:
  explicit TableSource(const XbrzTables& t)
      : t_(t), cache_(XbrzRgbaDistance{t.distance}) {}
  int width() const { return t_.width; }
  int height() const { return t_.height; }
  std::uint32_t at(int x, int y) const { return t_.words[index(x, y)]; }
  double dist(std::uint32_t p, std::uint32_t q) const { return cache_(p, q); }
  double diag(int x, int y) const { return t_.diag[index(x, y)]; }
  double anti(int x, int y) const { return t_.anti[index(x, y)]; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y + 2) * t_.pitch + static_cast<std::size_t>(x + 2);
  }
  const XbrzTables& t_;
  mutable XbrzDistanceCache<XbrzRgbaDistance> cache_;
};

// The target of xbrz_scale_rows: every block, the row buffer inside the range's own output.
template <int S>
class WholeTarget {
 public:
  WholeTarget(std::uint32_t* target, int ws) : target_(target), ws_(ws), pitch_(static_cast<std::size_t>(ws) * S) {}
  std::size_t pitch() const { return pitch_; }
  std::uint8_t* buffer(int /*first*/, int end) const {
    return reinterpret_cast<std::uint8_t*>(target_ + static_cast<std::size_t>(end) * S * pitch_) - ws_;
  }
  std::uint32_t* block(int x, int y) const {
    return target_ + static_cast<std::size_t>(y) * S * pitch_ + static_cast<std::size_t>(x) * S;
  }

 private:
  std::uint32_t* target_;
  int ws_;
  std::size_t pitch_;
};

// The target of the whole-image sweep: the blocks of the inner pixels, in an RGBA byte image; the row
// buffer apart.
template <int S>
class InnerTarget {
 public:
  InnerTarget(std::uint8_t* out, std::uint8_t* corners, int ws, int hs, int border)
      : out_(reinterpret_cast<ImageWord*>(out)),
        corners_(corners),
        ws_(ws),
        hs_(hs),
        border_(border),
        pitch_(static_cast<std::size_t>(ws - 2 * border) * S) {}
  std::size_t pitch() const { return pitch_; }
  std::uint8_t* buffer(int first, int /*end*/) const {
    return corners_ + static_cast<std::size_t>(first) * static_cast<std::size_t>(ws_);
  }
  ImageWord* block(int x, int y) const {
    if (x < border_ || y < border_ || x >= ws_ - border_ || y >= hs_ - border_) return nullptr;
    return out_ + static_cast<std::size_t>(y - border_) * S * pitch_ + static_cast<std::size_t>(x - border_) * S;
  }

 private:
  ImageWord* out_;
  std::uint8_t* corners_;
  int ws_, hs_, border_;
  std::size_t pitch_;
};

template <class Source>
class Sweep {
 public:
  Sweep(const Source& src, const XbrzConfig& cfg) : src_(src), cfg_(cfg) {}

  GroupCorners group(int x, int y) const;
  // Blends the corners of the block of pixel (x, y); `block` is its top-left cell.
  template <int S, typename Word>
  void blend_corners(Word* block, std::size_t pitch, int x, int y, std::uint8_t corners) const;

 private:
  bool alike(std::uint32_t p, std::uint32_t q) const { return src_.dist(p, q) < cfg_.color_tolerance; }

  const Source& src_;
  const XbrzConfig& cfg_;
};

// The distance is symmetric, so each pair is the diagonal (x, y)–(x + 1, y + 1) or the anti-diagonal
// (x + 1, y)–(x, y + 1) of some position; the whole-image sweep looks those up.
template <class Source>
GroupCorners Sweep<Source>::group(int x, int y) const {
  GroupCorners out;
  const std::uint32_t f = src_.at(x, y), g = src_.at(x + 1, y), j = src_.at(x, y + 1), k = src_.at(x + 1, y + 1);
  if ((f == g && j == k) || (f == j && g == k)) return out;
  // S1 = d(I, F) + d(F, C) + d(N, K) + d(K, H) + w·d(J, G); S2 = d(E, J) + d(J, O) + d(B, G) + d(G, L) + w·d(F, K).
  const double s1 = src_.anti(x - 1, y) + src_.anti(x, y - 1) + src_.anti(x, y + 1) + src_.anti(x + 1, y) +
                    cfg_.center_weight * src_.anti(x, y);
  const double s2 = src_.diag(x - 1, y) + src_.diag(x, y + 1) + src_.diag(x, y - 1) + src_.diag(x + 1, y) +
                    cfg_.center_weight * src_.diag(x, y);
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

template <int S, typename Word>
void paint(Word* block, std::size_t pitch, int k, std::span<const XbrzCell> shape, std::uint32_t colour) {
  for (const XbrzCell& cell : shape) {
    int row = 0, col = 0;
    turn_cell(k, S, cell.row, cell.col, row, col);
    Word& target = block[static_cast<std::size_t>(row) * pitch + static_cast<std::size_t>(col)];
    if (cell.n == 0) {
      target = colour;
    } else {
      std::uint32_t value = target;
      xbrz_blend_toward(value, colour, cell.m, cell.n);
      target = value;
    }
  }
}

template <class Source>
template <int S, typename Word>
void Sweep<Source>::blend_corners(Word* block, std::size_t pitch, int x, int y, std::uint8_t corners) const {
  const std::uint32_t w[9] = {src_.at(x - 1, y - 1), src_.at(x, y - 1), src_.at(x + 1, y - 1),
                              src_.at(x - 1, y),     src_.at(x, y),     src_.at(x + 1, y),
                              src_.at(x - 1, y + 1), src_.at(x, y + 1), src_.at(x + 1, y + 1)};
  // The window's a..i as seen by each pass, turned so that its corner lies at the bottom right.
  static constexpr int kView[4][9] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8},  // bottom-right
      {6, 3, 0, 7, 4, 1, 8, 5, 2},  // top-right
      {8, 7, 6, 5, 4, 3, 2, 1, 0},  // top-left
      {2, 5, 8, 1, 4, 7, 0, 3, 6},  // bottom-left
  };
  const XbrzShapes& shapes = xbrz_shapes(S);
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
    const std::uint32_t colour = src_.dist(e, f) <= src_.dist(e, h) ? f : h;
    if (!line) {
      paint<S>(block, pitch, k, shapes.corner, colour);
      continue;
    }
    const double fg = src_.dist(f, g);
    const double hc = src_.dist(h, c);
    const bool shallow = cfg_.steep_ratio * fg <= hc && e != g && d != g;
    const bool steep = cfg_.steep_ratio * hc <= fg && e != c && b != c;
    if (shallow && steep) {
      paint<S>(block, pitch, k, shapes.steep_and_shallow, colour);
    } else if (shallow) {
      paint<S>(block, pitch, k, shapes.shallow, colour);
    } else if (steep) {
      paint<S>(block, pitch, k, shapes.steep, colour);
    } else {
      paint<S>(block, pitch, k, shapes.diagonal, colour);
    }
  }
}

template <int S, class Source, class Target>
void sweep_rows(const Source& src, const Target& target, const XbrzConfig& cfg, int first_row, int end_row) {
  const int ws = src.width(), hs = src.height();
  const int first = std::max(first_row, 0);
  const int end = std::min(end_row, hs);
  if (first >= end || ws <= 0) return;
  const Sweep<Source> sweep(src, cfg);
  const std::size_t pitch = target.pitch();
  std::uint8_t* buffer = target.buffer(first, end);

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
      const auto block = target.block(x, y);
      if (block == nullptr) continue;
      const std::uint32_t colour = src.at(x, y);
      for (int i = 0; i < S; ++i) std::fill_n(block + static_cast<std::size_t>(i) * pitch, S, colour);
      if (cur != 0) sweep.template blend_corners<S>(block, pitch, x, y, cur);
    }
  }
}

template <int S>
void scale_rows(const std::uint32_t* source, std::uint32_t* target, int ws, int hs, const XbrzConfig& cfg,
                XbrzDistance kind, int first_row, int end_row) {
  sweep_rows<S>(DirectSource(source, ws, hs, kind), WholeTarget<S>(target, ws), cfg, first_row, end_row);
}

template <int S>
void sweep_inner(const XbrzTables& tables, int border, std::uint8_t* out, std::uint8_t* corners,
                 const XbrzConfig& cfg, int first_row, int end_row) {
  sweep_rows<S>(TableSource(tables), InnerTarget<S>(out, corners, tables.width, tables.height, border), cfg,
                first_row, end_row);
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

void xbrz_sweep_rows(int factor, const XbrzTables& tables, int border, std::uint8_t* out, std::uint8_t* corners,
                     const XbrzConfig& config, int first_row, int end_row) {
  switch (factor) {
    case 2: sweep_inner<2>(tables, border, out, corners, config, first_row, end_row); break;
    case 3: sweep_inner<3>(tables, border, out, corners, config, first_row, end_row); break;
    case 4: sweep_inner<4>(tables, border, out, corners, config, first_row, end_row); break;
    case 5: sweep_inner<5>(tables, border, out, corners, config, first_row, end_row); break;
    case 6: sweep_inner<6>(tables, border, out, corners, config, first_row, end_row); break;
    default: break;
  }
}

double xbrz_rgba_distance(std::uint32_t p, std::uint32_t q, XbrzDistance distance) {
  const auto argb = [](std::uint32_t w) { return (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16); };
  return xbrz_distance(argb(p), argb(q), distance);
}

}  // namespace vardoke::enhance
