// The kerning part of the font check: the glyph library reads the first 'kern' subtable when there
// is no GPOS table, else walks every GPOS lookup of type 2 (pair adjustment) for each glyph pair.
#include "presentation/render/font_tables.h"

namespace vardoke::presentation::fontcheck {
namespace {

// The coverage index of a glyph as the glyph library computes it; -1 when not covered, nothing when a
// read would leave the bytes.
std::optional<std::int64_t> coverage_index(const Bytes& b, std::uint64_t cov, std::uint32_t glyph) {
  // Format 1 searches a sorted glyph array and returns the position found.
  const auto format = b.u16(cov);
  const auto count = b.u16(cov + 2);
  if (!format || !count) return std::nullopt;
  if (*format == 1) {
    if (!b.has(cov + 4, 2ull * *count)) return std::nullopt;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(*count) - 1;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      const std::uint32_t id = *b.u16(cov + 4 + 2 * static_cast<std::uint64_t>(m));
      if (glyph < id) r = m - 1;
      else if (glyph > id) l = m + 1;
      else return m;
    }
    return -1;
  }
  if (*format == 2) {
    if (!b.has(cov + 4, 6ull * *count)) return std::nullopt;
    std::int64_t l = 0;
    std::int64_t r = static_cast<std::int64_t>(*count) - 1;
    while (l <= r) {
      const std::int64_t m = (l + r) >> 1;
      const std::uint64_t rec = cov + 4 + 6 * static_cast<std::uint64_t>(m);
      const std::uint32_t first = *b.u16(rec);
      const std::uint32_t last = *b.u16(rec + 2);
      if (glyph < first) r = m - 1;
      else if (glyph > last) l = m + 1;
      else return static_cast<std::int64_t>(*b.u16(rec + 4)) + glyph - first;
    }
    return -1;
  }
  // Any other coverage format counts as not covered.
  return -1;
}

// Only the array bounds are checked. Format 1 has its count at +4 and 2-byte classes from +6;
// format 2 has its count at +2 and 6-byte ranges from +4.
bool class_def_ok(const Bytes& b, std::uint64_t cd) {
  const auto format = b.u16(cd);
  if (!format) return false;
  if (*format == 1) {
    const auto count = b.u16(cd + 4);
    return count && b.has(cd + 6, 2ull * *count);
  }
  if (*format == 2) {
    const auto count = b.u16(cd + 2);
    return count && b.has(cd + 4, 6ull * *count);
  }
  return true;  // unsupported: the library reads nothing more
}

bool pair_subtable_ok(const Bytes& b, std::uint64_t table, const std::vector<std::uint32_t>& glyphs) {
  const auto pos_format = b.u16(table);
  const auto cov_offset = b.u16(table + 2);
  if (!pos_format || !cov_offset) return false;
  const std::uint64_t cov = table + *cov_offset;
  for (std::uint32_t g : glyphs) {
    const auto ci = coverage_index(b, cov, g);
    if (!ci) return false;
    // Uncovered glyphs and position formats other than 1 and 2 are never read further.
    if (*ci < 0 || (*pos_format != 1 && *pos_format != 2)) continue;
    const auto vf1 = b.u16(table + 4);
    const auto vf2 = b.u16(table + 6);
    if (!vf1 || !vf2) return false;
    // Only value formats 4 and 0 are read further, so each pair value record is 4 bytes. Any other
    // combination is skipped.
    if (*vf1 != 4 || *vf2 != 0) continue;
    if (*pos_format == 1) {
      // The pair set offset and its count are read before the index is compared with the set count.
      const auto pair_pos = b.u16(table + 10 + 2 * static_cast<std::uint64_t>(*ci));
      if (!pair_pos || !b.u16(table + 8)) return false;
      const auto value_count = b.u16(table + *pair_pos);
      if (!value_count || !b.has(table + *pair_pos + 2, 4ull * *value_count)) return false;
    } else {
      const auto cd1 = b.u16(table + 8);
      const auto cd2 = b.u16(table + 10);
      const auto class1 = b.u16(table + 12);
      const auto class2 = b.u16(table + 14);
      if (!cd1 || !cd2 || !class1 || !class2) return false;
      if (!class_def_ok(b, table + *cd1) || !class_def_ok(b, table + *cd2)) return false;
      // class1 × class2 2-byte values follow at +16: 3 by 4 classes need 24 bytes.
      if (!b.has(table + 16, 2ull * *class1 * *class2)) return false;
    }
  }
  return true;
}

bool gpos_ok(const Bytes& b, const Table& gpos, const std::vector<std::uint32_t>& glyphs) {
  const auto major = b.u16(gpos.offset);
  const auto minor = b.u16(gpos.offset + 2);
  if (!major || !minor) return false;
  // A version other than 1.0 is accepted.
  if (*major != 1 || *minor != 0) return true;  // the library reads no further
  const auto list_offset = b.u16(gpos.offset + 8);
  if (!list_offset) return false;
  const std::uint64_t list = gpos.offset + *list_offset;
  const auto lookups = b.u16(list);
  if (!lookups || !b.has(list + 2, 2ull * *lookups)) return false;
  for (std::uint32_t i = 0; i < *lookups; ++i) {
    // These offset reads are in range because the array was checked above. A lookup of another
    // type is skipped once its type and count are read.
    const std::uint64_t lookup = list + *b.u16(list + 2 + 2ull * i);
    const auto type = b.u16(lookup);
    const auto subtables = b.u16(lookup + 4);
    if (!type || !subtables) return false;
    if (*type != 2) continue;
    if (!b.has(lookup + 6, 2ull * *subtables)) return false;
    for (std::uint32_t s = 0; s < *subtables; ++s) {
      if (!pair_subtable_ok(b, lookup + *b.u16(lookup + 6 + 2ull * s), glyphs)) return false;
    }
  }
  return true;
}

// Only the first subtable counts. Its coverage sits at +8, its pair count at +10, and 6-byte pairs
// start at +18. A table count of 0 passes.
bool kern_ok(const Bytes& b, const Table& kern) {
  const auto tables = b.u16(kern.offset + 2);
  if (!tables) return false;
  if (*tables < 1) return true;
  const auto coverage = b.u16(kern.offset + 8);
  if (!coverage) return false;
  if (*coverage != 1) return true;
  const auto pairs = b.u16(kern.offset + 10);
  return pairs && b.has(kern.offset + 18, 6ull * *pairs);
}

}  // namespace

bool check_kerning(const Bytes& b, const Font& f, const std::vector<std::uint32_t>& glyphs) {
  // GPOS takes precedence over kern. A font with neither passes.
  if (f.gpos.present) return gpos_ok(b, f.gpos, glyphs);
  if (f.kern.present) return kern_ok(b, f.kern);
  return true;
}

}  // namespace vardoke::presentation::fontcheck
