#include "presentation/render/font_check.h"

#include "presentation/render/font_tables.h"

#include <optional>
#include <vector>

#include "core/file_limits.h"

namespace vardoke::presentation::fontcheck {
namespace {

constexpr int kCodePoints = 256;
// Composite glyphs nest at most this deep; deeper counts as damaged.
constexpr int kMaxCompositeDepth = 16;

// The first directory entry with the tag, as the glyph library looks tables up.
bool find_table(const Bytes& b, std::uint16_t count, const char* tag, Table& out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t entry = 12 + 16ull * i;
    const auto t = b.u32(entry);
    const auto off = b.u32(entry + 8);
    const auto len = b.u32(entry + 12);
    if (!t || !off || !len) return false;
    const std::uint32_t want = static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) << 24 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 8 |
                               static_cast<unsigned char>(tag[3]);
    if (*t != want) continue;
    if (!b.has(*off, *len)) return false;
    out = {*off, *len, *off != 0};
    return true;
  }
  return true;
}

bool check_metrics(const Bytes& b, Font& f) {
  if (f.head.length < 54 || f.maxp.length < 6 || f.hhea.length < 36) return false;
  const auto loca_format = b.u16(f.head.offset + 50);
  f.num_glyphs = *b.u16(f.maxp.offset + 4);
  f.long_metrics = *b.u16(f.hhea.offset + 34);
  if (!loca_format || *loca_format > 1 || f.num_glyphs == 0) return false;
  if (f.long_metrics == 0 || f.long_metrics > f.num_glyphs) return false;
  const auto ascent = static_cast<std::int16_t>(*b.u16(f.hhea.offset + 4));
  const auto descent = static_cast<std::int16_t>(*b.u16(f.hhea.offset + 6));
  if (ascent - descent <= 0) return false;
  if (f.hmtx.length < 4ull * f.long_metrics + 2ull * (f.num_glyphs - f.long_metrics)) return false;
  f.long_loca = *loca_format == 1;
  return f.loca.length >= (f.num_glyphs + 1ull) * (f.long_loca ? 4 : 2);
}

std::uint64_t loca_entry(const Bytes& b, const Font& f, std::uint32_t glyph) {
  return f.long_loca ? *b.u32(f.loca.offset + 4ull * glyph) : 2ull * *b.u16(f.loca.offset + 2ull * glyph);
}

bool check_loca(const Bytes& b, const Font& f) {
  std::uint64_t previous = 0;
  for (std::uint32_t g = 0; g <= f.num_glyphs; ++g) {
    const std::uint64_t at = loca_entry(b, f, g);
    if (at < previous || at > f.glyf.length) return false;
    previous = at;
  }
  return true;
}

// The subtable the glyph library picks: the last Unicode or Windows Unicode encoding record.
bool check_cmap(const Bytes& b, Font& f) {
  const auto count = b.u16(f.cmap.offset + 2);
  if (!count || f.cmap.length < 4 + 8ull * *count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::uint64_t record = f.cmap.offset + 4 + 8ull * i;
    const std::uint16_t platform = *b.u16(record);
    const std::uint16_t encoding = *b.u16(record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      f.index_map = f.cmap.offset + static_cast<std::uint64_t>(*b.u32(record + 4));
    }
  }
  return f.index_map != 0 && f.index_map <= 0xFFFFFFFFull && b.has(f.index_map, 4);
}

// The glyph of a code point exactly as the glyph library finds it, every read checked.
std::optional<std::uint32_t> glyph_of(const Bytes& b, const Font& f, std::uint32_t cp) {
  const std::uint64_t m = f.index_map;
  const std::uint16_t format = *b.u16(m);
  if (format == 0) {
    const auto bytes = b.u16(m + 2);
    if (!bytes) return std::nullopt;
    if (static_cast<std::int32_t>(cp) >= static_cast<std::int32_t>(*bytes) - 6) return 0u;
    const auto g = b.u8(m + 6 + cp);
    return g ? std::optional<std::uint32_t>(*g) : std::nullopt;
  }
  if (format == 6) {
    const auto first = b.u16(m + 6);
    const auto count = b.u16(m + 8);
    if (!first || !count) return std::nullopt;
    if (cp < *first || cp >= static_cast<std::uint32_t>(*first) + *count) return 0u;
    const auto g = b.u16(m + 10 + 2ull * (cp - *first));
    return g ? std::optional<std::uint32_t>(*g) : std::nullopt;
  }
  if (format == 4) {
    const auto seg_raw = b.u16(m + 6);
    const auto range_raw = b.u16(m + 8);
    const auto selector_raw = b.u16(m + 10);
    const auto shift_raw = b.u16(m + 12);
    if (!seg_raw || !range_raw || !selector_raw || !shift_raw) return std::nullopt;
    const std::uint64_t segcount = *seg_raw >> 1;
    std::uint64_t search_range = *range_raw >> 1;
    std::uint32_t selector = *selector_raw;
    const std::uint64_t end_count = m + 14;
    std::uint64_t search = end_count;
    const auto shifted = b.u16(search + (static_cast<std::uint64_t>(*shift_raw >> 1)) * 2);
    if (!shifted) return std::nullopt;
    if (cp >= *shifted) search += static_cast<std::uint64_t>(*shift_raw >> 1) * 2;
    if (search < 2) return std::nullopt;
    search -= 2;
    while (selector != 0) {
      search_range >>= 1;
      const auto end = b.u16(search + search_range * 2);
      if (!end) return std::nullopt;
      if (cp > *end) search += search_range * 2;
      --selector;
    }
    search += 2;
    if (search < end_count) return std::nullopt;
    const std::uint64_t item = static_cast<std::uint16_t>((search - end_count) >> 1);
    const auto start = b.u16(m + 14 + segcount * 2 + 2 + 2 * item);
    const auto last = b.u16(end_count + 2 * item);
    if (!start || !last) return std::nullopt;
    if (cp < *start || cp > *last) return 0u;
    const auto offset = b.u16(m + 14 + segcount * 6 + 2 + 2 * item);
    if (!offset) return std::nullopt;
    if (*offset == 0) {
      const auto delta = b.u16(m + 14 + segcount * 4 + 2 + 2 * item);
      if (!delta) return std::nullopt;
      return static_cast<std::uint16_t>(cp + *delta);
    }
    const auto g = b.u16(*offset + (cp - *start) * 2ull + m + 14 + segcount * 6 + 2 + 2 * item);
    return g ? std::optional<std::uint32_t>(*g) : std::nullopt;
  }
  if (format == 12 || format == 13) {
    const auto groups = b.u32(m + 12);
    if (!groups || !b.has(m + 16, 12ull * *groups)) return std::nullopt;
    std::int64_t low = 0;
    std::int64_t high = *groups;
    while (low < high) {
      const std::int64_t mid = low + ((high - low) >> 1);
      const std::uint64_t at = m + 16 + static_cast<std::uint64_t>(mid) * 12;
      const std::uint32_t first = *b.u32(at);
      const std::uint32_t last = *b.u32(at + 4);
      if (cp < first) {
        high = mid;
      } else if (cp > last) {
        low = mid + 1;
      } else {
        const std::uint32_t start_glyph = *b.u32(at + 8);
        return format == 12 ? start_glyph + cp - first : start_glyph;
      }
    }
    return 0u;
  }
  return std::nullopt;  // other formats stop the glyph library with an assertion
}

bool check_simple_glyph(const Bytes& b, std::uint64_t g, std::uint64_t length, int contours) {
  const std::uint64_t end = g + length;
  if (length < 12 + 2ull * static_cast<std::uint64_t>(contours)) return false;
  std::uint32_t previous = 0;
  for (int c = 0; c < contours; ++c) {
    const std::uint32_t e = *b.u16(g + 10 + 2ull * c);
    // Contour ends must rise, or the outline walk runs past its contour list.
    if (c > 0 && e <= previous) return false;
    previous = e;
  }
  const std::uint32_t points = previous + 1;
  std::uint64_t at = g + 10 + 2ull * contours;
  at += 2 + *b.u16(at);
  std::uint64_t x_bytes = 0;
  std::uint64_t y_bytes = 0;
  std::uint32_t repeat = 0;
  std::uint8_t flags = 0;
  for (std::uint32_t i = 0; i < points; ++i) {
    if (repeat == 0) {
      if (at >= end) return false;
      flags = *b.u8(at);
      ++at;
      if ((flags & 8) != 0) {
        if (at >= end) return false;
        repeat = *b.u8(at);
        ++at;
      }
    } else {
      --repeat;
    }
    x_bytes += (flags & 2) != 0 ? 1 : ((flags & 16) != 0 ? 0 : 2);
    y_bytes += (flags & 4) != 0 ? 1 : ((flags & 32) != 0 ? 0 : 2);
  }
  return at + x_bytes + y_bytes <= end;
}

bool check_glyph(const Bytes& b, const Font& f, std::uint32_t glyph, int depth, std::vector<std::uint8_t>& state);

bool check_composite(const Bytes& b, const Font& f, std::uint64_t g, std::uint64_t length, int depth,
                     std::vector<std::uint8_t>& state) {
  const std::uint64_t end = g + length;
  std::uint64_t at = g + 10;
  for (;;) {
    if (at + 4 > end) return false;
    const std::uint16_t flags = *b.u16(at);
    const std::uint16_t component = *b.u16(at + 2);
    // Components placed by matching points stop the glyph library with an assertion.
    if ((flags & 2) == 0) return false;
    at += 4;
    at += (flags & 1) != 0 ? 4 : 2;
    if ((flags & 8) != 0) at += 2;
    else if ((flags & 64) != 0) at += 4;
    else if ((flags & 128) != 0) at += 8;
    if (at > end) return false;
    if (component >= f.num_glyphs || !check_glyph(b, f, component, depth + 1, state)) return false;
    if ((flags & 32) == 0) return true;
  }
}

// state: 0 unseen, 1 being checked (a cycle when met again), 2 good.
bool check_glyph(const Bytes& b, const Font& f, std::uint32_t glyph, int depth, std::vector<std::uint8_t>& state) {
  if (glyph >= f.num_glyphs || depth > kMaxCompositeDepth || state[glyph] == 1) return false;
  if (state[glyph] == 2) return true;
  const std::uint64_t start = loca_entry(b, f, glyph);
  const std::uint64_t length = loca_entry(b, f, glyph + 1) - start;
  bool ok = true;
  if (length != 0) {
    const std::uint64_t g = f.glyf.offset + start;
    state[glyph] = 1;
    if (length < 10) {
      ok = false;
    } else {
      const auto contours = static_cast<std::int16_t>(*b.u16(g));
      if (contours > 0) ok = check_simple_glyph(b, g, length, contours);
      if (contours < 0) ok = check_composite(b, f, g, length, depth, state);
    }
  }
  state[glyph] = ok ? 2 : 0;
  return ok;
}

}  // namespace
}  // namespace vardoke::presentation::fontcheck

namespace vardoke::presentation {

using namespace fontcheck;

bool truetype_font_usable(std::span<const std::uint8_t> font) {
  if (font.size() < 12 || font.size() > core::kFontFileLimit.max_bytes) return false;
  const Bytes b(font);
  const std::uint32_t version = *b.u32(0);
  if (version != 0x00010000u && version != 0x74727565u) return false;  // TrueType outlines only ("true")
  const std::uint16_t count = *b.u16(4);
  if (!b.has(12, 16ull * count)) return false;
  Font f;
  const std::pair<const char*, Table*> tables[] = {{"cmap", &f.cmap}, {"head", &f.head}, {"hhea", &f.hhea},
                                                   {"hmtx", &f.hmtx}, {"maxp", &f.maxp}, {"loca", &f.loca},
                                                   {"glyf", &f.glyf}, {"kern", &f.kern}, {"GPOS", &f.gpos}};
  for (const auto& [tag, table] : tables) {
    if (!find_table(b, count, tag, *table)) return false;
  }
  for (const Table* t : {&f.cmap, &f.head, &f.hhea, &f.hmtx, &f.maxp, &f.loca, &f.glyf}) {
    if (!t->present) return false;
  }
  if (!check_metrics(b, f) || !check_loca(b, f) || !check_cmap(b, f)) return false;
  std::vector<std::uint32_t> glyphs;
  std::vector<std::uint8_t> state(f.num_glyphs, 0);
  for (std::uint32_t cp = 0; cp < kCodePoints; ++cp) {
    const auto g = glyph_of(b, f, cp);
    if (!g || *g >= f.num_glyphs || !check_glyph(b, f, *g, 0, state)) return false;
    glyphs.push_back(*g);
  }
  return check_kerning(b, f, glyphs);
}

}  // namespace vardoke::presentation
