#pragma once
// OmniScale: a resolution-independent pattern scaler. Every output pixel looks at the source pixel
// under it and the neighbours of the quarter it falls in, classifies which neighbours are visibly
// different, and either copies a source colour or blends a few along the detected edge, with
// anti-aliased bands about one output pixel wide. Produces new colours, alpha included.
#include <cstdint>
#include <vector>

namespace vardoke::enhance {

// (w × factor) × (h × factor) RGBA pixels for any factor ≥ 1 (the program uses 2 to 6). Throws
// std::invalid_argument for a factor below 1.
std::vector<std::uint8_t> omniscale(const std::vector<std::uint8_t>& rgba, int w, int h, int factor);
// The same into `out` (not `rgba`), resized to fit; its storage is reused when large enough, and the
// working tables live in grow-only storage of the calling thread.
void omniscale_into(const std::vector<std::uint8_t>& rgba, int w, int h, int factor, std::vector<std::uint8_t>& out);

// For each 8-bit neighbour pattern: the first rule of the table (5 to 18) whose pattern test holds,
// and in bits 5-8 whether the pattern tests of rules 1 to 4 hold (those rules also need a colour test).
std::uint16_t omniscale_pattern_rule(unsigned pattern);

}  // namespace vardoke::enhance
