// The outline part of the font check. Beyond reading inside the bytes, the glyph library's rasteriser
// asserts (and stops the program) when an outline is far from any a font would hold: it keeps point
// coordinates in 16 bits, so deltas that add up past that range wrap a contour across the whole
// coordinate space, and the near-vertical edges tens of thousands of units long that result, over
// bitmaps thousands of pixels wide, break its floating-point tolerance for where an edge leaves a
// pixel. So every glyph drawn is rebuilt here as the library builds it, in wider integers: the
// coordinates of a simple glyph must add up inside the 16-bit range, every transformed component must
// stay inside it, and no glyph may be more than a few capital heights across, which keeps its bitmap
// within a small multiple of the text size however large the text is drawn. Points outside the box a
// glyph header declares are allowed: the text sizes its bitmaps from the points.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "presentation/render/font_tables.h"

namespace vardoke::presentation::fontcheck {
namespace {

// Composite glyphs nest at most this deep; deeper counts as damaged.
constexpr int kMaxCompositeDepth = 16;
// A drawn glyph spans at most this many capital heights either way. Sound faces stay within two
// (brackets, dashes, ligature-like signs); the bound keeps a glyph's bitmap within a small multiple of
// the text size however large the text is drawn.
constexpr std::int64_t kMaxCapHeights = 4;
// Cap height in hundredths of the line height when the face's "S" gives none, as the text uses.
constexpr float kDefaultCapHeight100 = 70.0f;

// The box of a glyph's points as the library builds them; empty for a glyph without points.
struct Box {
  std::int64_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  bool empty = true;
  void take(std::int64_t x, std::int64_t y) {
    if (empty) {
      x_min = x_max = x;
      y_min = y_max = y;
      empty = false;
      return;
    }
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  }
};

bool in_int16(double v) { return v >= -32768.0 && v <= 32767.0; }

// What the check knows of each glyph it met. The text draws a few hundred glyphs whatever the face's
// glyph count, so they are kept in a small open-addressed table: lists as long as the glyph count (up
// to 65,535 boxes) cost every check their allocation and clearing, more than the outlines themselves.
class SeenGlyphs {
 public:
  // state: 0 unseen, 1 being checked (a cycle when met again), 2 good.
  struct Entry {
    std::uint32_t glyph = kFree;
    std::uint8_t state = 0;
    Box box;
  };

  SeenGlyphs() : slots_(kFirstCapacity) {}

  // The glyph's entry, unseen on first use; valid until the next call.
  Entry& at(std::uint32_t glyph) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Entry& e = slots_[find(glyph)];
    if (e.glyph == kFree) {
      e.glyph = glyph;
      ++used_;
    }
    return e;
  }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;  // glyph numbers are 16-bit
  static constexpr std::size_t kFirstCapacity = 512;

  // The glyph's slot, or the free slot where it goes.
  std::size_t find(std::uint32_t glyph) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(glyph * 2654435761u) & mask;
    while (slots_[i].glyph != glyph && slots_[i].glyph != kFree) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Entry& e : old) {
      if (e.glyph != kFree) slots_[find(e.glyph)] = e;
    }
  }

  std::vector<Entry> slots_;
  std::size_t used_ = 0;
};

// The header's declared box: xMin, yMin, xMax, yMax after the contour count.
struct Declared {
  std::int64_t x_min, y_min, x_max, y_max;
};
Declared declared_box(const Bytes& b, std::uint64_t g) {
  const auto s16 = [&](std::uint64_t at) { return static_cast<std::int64_t>(static_cast<std::int16_t>(*b.u16(at))); };
  return {s16(g + 2), s16(g + 4), s16(g + 6), s16(g + 8)};
}

class OutlineCheck {
 public:
  OutlineCheck(const Bytes& b, const Font& f) : b_(b), f_(f) {}

  bool glyph(std::uint32_t glyph, int depth) {
    if (glyph >= f_.num_glyphs) return fail("a composite glyph names a glyph the face does not have");
    const std::uint8_t state = seen_.at(glyph).state;
    if (depth > kMaxCompositeDepth || state == 1) return fail("composite glyphs nest too deep or in a cycle");
    if (state == 2) return true;
    const std::uint64_t start = loca_entry(b_, f_, glyph);
    const std::uint64_t length = loca_entry(b_, f_, glyph + 1) - start;
    bool ok = true;
    Box box;
    if (length != 0) {
      const std::uint64_t g = f_.glyf.offset + start;
      seen_.at(glyph).state = 1;
      if (length < 10) {
        ok = fail(kCutShort);
      } else {
        const auto contours = static_cast<std::int16_t>(*b_.u16(g));
        if (contours > 0) ok = simple(g, length, contours, box);
        if (contours < 0) ok = composite(g, length, depth, box);
      }
    }
    SeenGlyphs::Entry& seen = seen_.at(glyph);
    seen.state = ok ? 2 : 0;
    if (ok) seen.box = box;
    return ok;
  }

  // The box of a glyph checked good.
  const Box& box(std::uint32_t glyph) { return seen_.at(glyph).box; }
  // The first reason a glyph failed.
  const char* reason() const { return reason_; }

 private:
  static constexpr const char* kCutShort = "a glyph outline runs past its data";

  bool fail(const char* why) {
    if (reason_ == nullptr) reason_ = why;
    return false;
  }

  bool simple(std::uint64_t g, std::uint64_t length, int contours, Box& box) {
    const std::uint64_t end = g + length;
    if (length < 12 + 2ull * static_cast<std::uint64_t>(contours)) return fail(kCutShort);
    std::uint32_t previous = 0;
    for (int c = 0; c < contours; ++c) {
      const std::uint32_t e = *b_.u16(g + 10 + 2ull * c);
      // Contour ends must rise, or the outline walk runs past its contour list.
      if (c > 0 && e <= previous) return fail("a glyph's contour ends do not rise");
      previous = e;
    }
    const std::uint32_t points = previous + 1;
    std::uint64_t at = g + 10 + 2ull * contours;
    at += 2 + *b_.u16(at);
    // The per-point lists are read through their pointers: the indices stay below `points` by the
    // loops' own bounds, and a checked index cost the check a compare per point.
    flags_.resize(points);
    std::uint8_t* const point_flags = flags_.data();
    std::uint32_t repeat = 0;
    std::uint8_t flags = 0;
    for (std::uint32_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (at >= end) return fail(kCutShort);
        flags = *b_.u8(at);
        ++at;
        if ((flags & 8) != 0) {
          if (at >= end) return fail(kCutShort);
          repeat = *b_.u8(at);
          ++at;
        }
      } else {
        --repeat;
      }
      point_flags[i] = flags;
    }
    // The coordinates, x then y, each a delta from the point before, as the library adds them up.
    xs_.assign(points, 0);
    std::int64_t* const xs = xs_.data();
    const auto deltas = [&](std::uint8_t short_bit, std::uint8_t same_bit, std::int64_t* out) {
      std::int64_t v = 0;
      for (std::uint32_t i = 0; i < points; ++i) {
        const std::uint8_t fl = point_flags[i];
        if ((fl & short_bit) != 0) {
          const auto d = b_.u8(at);
          if (!d || at >= end) return false;
          at += 1;
          v += (fl & same_bit) != 0 ? *d : -static_cast<std::int64_t>(*d);
        } else if ((fl & same_bit) == 0) {
          const auto d = b_.u16(at);
          if (!d || at + 2 > end) return false;
          at += 2;
          v += static_cast<std::int16_t>(*d);
        }
        if (out != nullptr) {
          out[i] = v;
        } else {
          box.take(xs[i], v);
        }
      }
      return true;
    };
    if (!deltas(2, 16, xs) || !deltas(4, 32, nullptr)) return fail(kCutShort);
    // The library keeps each coordinate in 16 bits: a sum beyond them wraps across the whole range.
    if (!in_int16(static_cast<double>(box.x_min)) || !in_int16(static_cast<double>(box.x_max)) ||
        !in_int16(static_cast<double>(box.y_min)) || !in_int16(static_cast<double>(box.y_max))) {
      return fail("a glyph's coordinates add up past the 16-bit range");
    }
    return true;
  }

  bool composite(std::uint64_t g, std::uint64_t length, int depth, Box& box) {
    const std::uint64_t end = g + length;
    std::uint64_t at = g + 10;
    const auto f2dot14 = [&](std::uint64_t p) { return static_cast<double>(static_cast<std::int16_t>(*b_.u16(p))) / 16384.0; };
    for (;;) {
      if (at + 4 > end) return fail(kCutShort);
      const std::uint16_t flags = *b_.u16(at);
      const std::uint16_t component = *b_.u16(at + 2);
      // Components placed by matching points stop the glyph library with an assertion.
      if ((flags & 2) == 0) return fail("a composite glyph places a part by matching points");
      at += 4;
      double m[6] = {1, 0, 0, 1, 0, 0};
      if ((flags & 1) != 0) {
        if (at + 4 > end) return fail(kCutShort);
        m[4] = static_cast<std::int16_t>(*b_.u16(at));
        m[5] = static_cast<std::int16_t>(*b_.u16(at + 2));
        at += 4;
      } else {
        if (at + 2 > end) return fail(kCutShort);
        m[4] = static_cast<std::int8_t>(*b_.u8(at));
        m[5] = static_cast<std::int8_t>(*b_.u8(at + 1));
        at += 2;
      }
      if ((flags & 8) != 0) {
        if (at + 2 > end) return fail(kCutShort);
        m[0] = m[3] = f2dot14(at);
        at += 2;
      } else if ((flags & 64) != 0) {
        if (at + 4 > end) return fail(kCutShort);
        m[0] = f2dot14(at);
        m[3] = f2dot14(at + 2);
        at += 4;
      } else if ((flags & 128) != 0) {
        if (at + 8 > end) return fail(kCutShort);
        m[0] = f2dot14(at);
        m[1] = f2dot14(at + 2);
        m[2] = f2dot14(at + 4);
        m[3] = f2dot14(at + 6);
        at += 8;
      }
      if (!glyph(component, depth + 1)) return false;
      if (!place(seen_.at(component).box, m, box)) return fail("a composite glyph's parts leave the 16-bit coordinate range");
      if ((flags & 32) == 0) return true;
    }
  }

  // Takes a component's box through the library's transform (which also multiplies by the lengths
  // of the matrix columns); every corner must stay inside the 16-bit range the library stores.
  static bool place(const Box& part, const double m[6], Box& box) {
    if (part.empty) return true;
    const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    for (const std::int64_t x : {part.x_min, part.x_max}) {
      for (const std::int64_t y : {part.y_min, part.y_max}) {
        const double tx = sx * (m[0] * static_cast<double>(x) + m[2] * static_cast<double>(y) + m[4]);
        const double ty = sy * (m[1] * static_cast<double>(x) + m[3] * static_cast<double>(y) + m[5]);
        if (!in_int16(tx) || !in_int16(ty)) return false;
        box.take(static_cast<std::int64_t>(tx), static_cast<std::int64_t>(ty));
      }
    }
    return true;
  }

  const Bytes& b_;
  const Font& f_;
  SeenGlyphs seen_;
  std::vector<std::uint8_t> flags_;
  std::vector<std::int64_t> xs_;
  const char* reason_ = nullptr;
};

// The capital height the text sizes by, in hundredths of the line height: the header box of "S"
// when it gives one, else the default.
float cap_height_100(const Bytes& b, const Font& f, std::uint32_t s_glyph) {
  const std::uint64_t start = loca_entry(b, f, s_glyph);
  if (loca_entry(b, f, s_glyph + 1) == start) return kDefaultCapHeight100;
  const Declared d = declared_box(b, f.glyf.offset + start);
  const float scale_100 = 100.0f / static_cast<float>(f.line_height);
  const float top = std::floor(static_cast<float>(-d.y_max) * scale_100);
  const float bottom = std::ceil(static_cast<float>(-d.y_min) * scale_100);
  return bottom - top > 0 ? bottom - top : kDefaultCapHeight100;
}

}  // namespace

const char* check_outlines(const Bytes& b, const Font& f, const std::vector<std::uint32_t>& glyphs) {
  OutlineCheck check(b, f);
  for (const std::uint32_t g : glyphs) {
    if (!check.glyph(g, 0)) return check.reason();
  }
  if (glyphs.size() <= 'S') return "the face maps too few code points";
  // In line-height hundredths, as the text scales: a glyph's extent over the capital height is the
  // size of its bitmap over the text size.
  const double cap = cap_height_100(b, f, glyphs['S']);
  const double per_unit = 100.0 / static_cast<double>(f.line_height);
  for (const std::uint32_t g : glyphs) {
    const Box& box = check.box(g);
    if (box.empty) continue;
    const double width = static_cast<double>(box.x_max - box.x_min) * per_unit;
    const double height = static_cast<double>(box.y_max - box.y_min) * per_unit;
    if (std::max(width, height) > static_cast<double>(kMaxCapHeights) * cap) {
      return "a glyph is more than four capital heights across";
    }
  }
  return nullptr;
}

}  // namespace vardoke::presentation::fontcheck
