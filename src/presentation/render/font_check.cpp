/*
 * Validates a TrueType file by walking the structures the glyph library would read for code points
 * 0-255, using Bytes reads that come back empty instead of leaving the buffer.
 * truetype_font_problem runs fixed steps: the header and directory, nine table lookups, seven
 * required tables, metrics and loca, the cmap subtable choice, each code point's glyph, then the
 * outline and kerning checks. The steps fill one Font record that later steps read, so their order
 * matters: glyph_of needs index_map from check_cmap, and check_loca needs num_glyphs and long_loca
 * from check_metrics. The first failing step names the problem.
 */
#include "presentation/render/font_check.h"

#include "presentation/render/font_tables.h"

#include <optional>
#include <vector>

#include "core/file_limits.h"

namespace vardoke::presentation::fontcheck {
namespace {

constexpr int kCodePoints = 256;

// The first directory entry with the tag, as the glyph library looks tables up.
bool find_table(const Bytes& b, std::uint16_t count, const char* tag, Table& out) {
  // Directory entries are 16 bytes from offset 12: the tag, then the offset at +8 and the length
  // at +12. A failed read rejects the file.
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
    // A matching entry must lie inside the file. A zero offset marks the table as not present.
    if (!b.has(*off, *len)) return false;
    out = {*off, *len, *off != 0};
    return true;
  }
  // No match keeps out as it was. A missing required table is then caught by the present check in
  // the caller.
  return true;
}

bool check_metrics(const Bytes& b, Font& f) {
  // The minimum lengths cover the furthest field read in each table: the loca format at head+50,
  // the glyph count at maxp+4, and the long-metric count at hhea+34.
  if (f.head.length < 54 || f.maxp.length < 6 || f.hhea.length < 36) return false;
  const auto loca_format = b.u16(f.head.offset + 50);
  f.num_glyphs = *b.u16(f.maxp.offset + 4);
  f.long_metrics = *b.u16(f.hhea.offset + 34);
  if (!loca_format || *loca_format > 1 || f.num_glyphs == 0) return false;
  if (f.long_metrics == 0 || f.long_metrics > f.num_glyphs) return false;
  const auto ascent = static_cast<std::int16_t>(*b.u16(f.hhea.offset + 4));
  const auto descent = static_cast<std::int16_t>(*b.u16(f.hhea.offset + 6));
  // For example, ascent 800 and descent -200 give a line height of 1000.
  if (ascent - descent <= 0) return false;
  f.line_height = ascent - descent;
  // hmtx holds 4 bytes per long metric plus 2 per remaining glyph: 300 glyphs with 100 long
  // metrics need 800 bytes.
  if (f.hmtx.length < 4ull * f.long_metrics + 2ull * (f.num_glyphs - f.long_metrics)) return false;
  f.long_loca = *loca_format == 1;
  // loca holds num_glyphs + 1 offsets: 300 glyphs in short form need 602 bytes.
  return f.loca.length >= (f.num_glyphs + 1ull) * (f.long_loca ? 4 : 2);
}

// The num_glyphs + 1 offsets must never decrease and must stay within glyf, so each glyph's span
// between consecutive offsets lies inside glyf.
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
  // The 8-byte encoding records after the 4-byte header must fit in the table.
  if (!count || f.cmap.length < 4 + 8ull * *count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::uint64_t record = f.cmap.offset + 4 + 8ull * i;
    const std::uint16_t platform = *b.u16(record);
    const std::uint16_t encoding = *b.u16(record + 2);
    // A later matching record overwrites an earlier one, so the last one wins.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      f.index_map = f.cmap.offset + static_cast<std::uint64_t>(*b.u32(record + 4));
    }
  }
  // An index_map of 0 means no record matched. The 4-byte check makes the format read in glyph_of
  // succeed.
  return f.index_map != 0 && f.index_map <= 0xFFFFFFFFull && b.has(f.index_map, 4);
}

// The glyph of a code point exactly as the glyph library finds it, every read checked.
std::optional<std::uint32_t> glyph_of(const Bytes& b, const Font& f, std::uint32_t cp) {
  const std::uint64_t m = f.index_map;
  const std::uint16_t format = *b.u16(m);
  if (format == 0) {
    const auto bytes = b.u16(m + 2);
    if (!bytes) return std::nullopt;
    // A byte array starts at +6. Code points at or past the length minus 6 map to glyph 0, and a
    // length under 6 maps every code point to 0.
    if (static_cast<std::int32_t>(cp) >= static_cast<std::int32_t>(*bytes) - 6) return 0u;
    const auto g = b.u8(m + 6 + cp);
    return g ? std::optional<std::uint32_t>(*g) : std::nullopt;
  }
  if (format == 6) {
    const auto first = b.u16(m + 6);
    const auto count = b.u16(m + 8);
    if (!first || !count) return std::nullopt;
    // Outside the range from first to first + count the result is glyph 0. Inside it, entry cp -
    // first is read.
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
    // The raw header fields drive the search unchanged, as the library uses them, rather than
    // being recomputed from segcount.
    const std::uint64_t segcount = *seg_raw >> 1;
    std::uint64_t search_range = *range_raw >> 1;
    std::uint32_t selector = *selector_raw;
    const std::uint64_t end_count = m + 14;
    std::uint64_t search = end_count;
    const auto shifted = b.u16(search + (static_cast<std::uint64_t>(*shift_raw >> 1)) * 2);
    if (!shifted) return std::nullopt;
    // The search starts at the endCount entry rangeShift/2 when cp reaches that entry's value. It
    // then backs up one entry and halves the range selector times, moving forward whenever cp is
    // past the end read.
    if (cp >= *shifted) search += static_cast<std::uint64_t>(*shift_raw >> 1) * 2;
    if (search < 2) return std::nullopt;
    search -= 2;
    while (selector != 0) {
      search_range >>= 1;
      const auto end = b.u16(search + search_range * 2);
      if (!end) return std::nullopt;
      if (cp > *end) search += search_range * 2;
      --selector;
      // A damaged selector asks for up to 65,535 halvings; once the range is spent every further step
      // reads this same entry and moves nowhere, so the answer is already known.
      if (search_range == 0) break;
    }
    // search now points at the chosen segment's endCount. item is its index, truncated to 16 bits.
    search += 2;
    if (search < end_count) return std::nullopt;
    const std::uint64_t item = static_cast<std::uint16_t>((search - end_count) >> 1);
    // startCount follows endCount and a 2-byte pad. idDelta sits at segcount*4 and idRangeOffset
    // at segcount*6 from the same base.
    const auto start = b.u16(m + 14 + segcount * 2 + 2 + 2 * item);
    const auto last = b.u16(end_count + 2 * item);
    if (!start || !last) return std::nullopt;
    if (cp < *start || cp > *last) return 0u;
    const auto offset = b.u16(m + 14 + segcount * 6 + 2 + 2 * item);
    if (!offset) return std::nullopt;
    if (*offset == 0) {
      const auto delta = b.u16(m + 14 + segcount * 4 + 2 + 2 * item);
      if (!delta) return std::nullopt;
      // The addition wraps at 65536: cp 65 with delta 65507 gives glyph 36.
      return static_cast<std::uint16_t>(cp + *delta);
    }
    // A nonzero offset is counted from the address of its own idRangeOffset entry, plus 2 bytes
    // per code point past start.
    const auto g = b.u16(*offset + (cp - *start) * 2ull + m + 14 + segcount * 6 + 2 + 2 * item);
    return g ? std::optional<std::uint32_t>(*g) : std::nullopt;
  }
  if (format == 12 || format == 13) {
    const auto groups = b.u32(m + 12);
    // The whole 12-byte group array is checked first, so the unchecked reads in the search stay in
    // range.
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
        // Format 12 maps a group linearly: group 65-90 starting at glyph 36 gives cp 67 glyph 38.
        // Format 13 maps the whole group to one glyph.
        return format == 12 ? start_glyph + cp - first : start_glyph;
      }
    }
    return 0u;
  }
  return std::nullopt;  // other formats stop the glyph library with an assertion
}

}  // namespace
}  // namespace vardoke::presentation::fontcheck

namespace vardoke::presentation {

using namespace fontcheck;

const char* truetype_font_problem(std::span<const std::uint8_t> font) {
  if (font.size() < 12 || font.size() > core::kFontFileLimit.max_bytes) return "not a font file";
  const Bytes b(font);
  // The 12-byte minimum size makes the reads at 0 and 4 succeed.
  const std::uint32_t version = *b.u32(0);
  // TrueType outlines only ("true"): collections and CFF outlines are not read.
  if (version != 0x00010000u && version != 0x74727565u) return "not a TrueType-outline face";
  const std::uint16_t count = *b.u16(4);
  if (!b.has(12, 16ull * count)) return "its table directory runs past the end";
  Font f;
  // kern and GPOS are looked up but are not required below.
  const std::pair<const char*, Table*> tables[] = {{"cmap", &f.cmap}, {"head", &f.head}, {"hhea", &f.hhea},
                                                   {"hmtx", &f.hmtx}, {"maxp", &f.maxp}, {"loca", &f.loca},
                                                   {"glyf", &f.glyf}, {"kern", &f.kern}, {"GPOS", &f.gpos}};
  for (const auto& [tag, table] : tables) {
    if (!find_table(b, count, tag, *table)) return "a table lies outside the file";
  }
  for (const Table* t : {&f.cmap, &f.head, &f.hhea, &f.hmtx, &f.maxp, &f.loca, &f.glyf}) {
    if (!t->present) return "a table the text needs is missing";
  }
  if (!check_metrics(b, f) || !check_loca(b, f)) return "damaged metrics or glyph locations";
  if (!check_cmap(b, f)) return "no character map the text can use";
  std::vector<std::uint32_t> glyphs;
  for (std::uint32_t cp = 0; cp < kCodePoints; ++cp) {
    const auto g = glyph_of(b, f, cp);
    // Each glyph must be below num_glyphs. The list, in code-point order, feeds the outline and
    // kerning checks.
    if (!g || *g >= f.num_glyphs) return "its character map is damaged";
    glyphs.push_back(*g);
  }
  if (const char* problem = check_outlines(b, f, glyphs)) return problem;
  if (!check_kerning(b, f, glyphs)) return "damaged kerning";
  return nullptr;
}

bool truetype_font_usable(std::span<const std::uint8_t> font) { return truetype_font_problem(font) == nullptr; }

}  // namespace vardoke::presentation
