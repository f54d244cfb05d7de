#pragma once
// Checks a TrueType font file before the glyph library reads it. That library trusts every offset and
// count in the file, so a damaged or hostile font would make it read outside the bytes or recurse for
// ever. Everything it reads for the code points 0-255 is checked here: the table directory, the cmap
// subtable it picks, the head/maxp/hhea/hmtx counts, loca->glyf ranges, the outlines of the glyphs
// (composites in range and acyclic, and shapes the rasteriser can take) and the kerning structures
// (kern or GPOS pair adjustments).
#include <cstdint>
#include <span>

namespace vardoke::presentation {

// True when the bytes are a TrueType-outline font (not a collection, not CFF) whose structures the
// glyph library will read for the code points 0-255 all lie inside the bytes, and whose outlines for
// those code points its rasteriser can take.
[[nodiscard]] bool truetype_font_usable(std::span<const std::uint8_t> font);
// Null for a usable font, else why not: one line without a line feed.
[[nodiscard]] const char* truetype_font_problem(std::span<const std::uint8_t> font);

}  // namespace vardoke::presentation
