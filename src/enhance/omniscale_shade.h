#pragma once
// The colour side of OmniScale: source colours as four floats, and the filling of one quarter of an
// output block with the blend of the rule its neighbourhood chose.
#include <cstddef>
#include <cstdint>

namespace vardoke::enhance {

// R, G, B, A as four floats; each channel is computed with exactly the scalar operations, four at a
// time (no fused multiply-add), so the result does not depend on how the compiler packs the lanes.
typedef float OmniLanes __attribute__((vector_size(16)));

struct OmniColour {
  OmniLanes v;
};

// One quarter of a block as its rule sees it, mirrored so that it looks at w0 (the diagonal), w1 (the
// row beside), w3 (the column beside) and w4 (the pixel itself).
struct OmniQuarter {
  const OmniColour* w0;
  const OmniColour* w1;
  const OmniColour* w3;
  const OmniColour* w4;
  std::uint32_t own;  // the source word of w4
  int rule;           // 1 to 18
  bool sharp_corner;  // different(w0, w1) or different(w0, w3), for the corner blend
  int bias;           // of the wide diagonal (rule 18)
};

// Cells of one quarter of an output block: rows [j0, j1) and columns [k0, k1) of the block at `block`.
struct OmniCells {
  std::uint8_t* block;
  std::size_t pitch;
  int j0, j1, k0, k1;
};

// For each block column or row k: the mirrored offset (k + 0.5) / factor folded into the top-left
// quarter; and the band widths ps = √2 / factor and ps5 = ps·√5.
struct OmniBands {
  const float* offset;
  float ps, ps5;
};

// Writes the colour of every cell of the quarter.
void omniscale_fill_quarter(const OmniQuarter& q, const OmniCells& cells, const OmniBands& bands);

}  // namespace vardoke::enhance
