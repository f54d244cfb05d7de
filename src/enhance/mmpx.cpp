/*
 * Magnifies by 2 in two parallel passes. The first fills thread-local scratch with the source as
 * 32-bit words and their luminances, extended by kPad clamped edge pixels on each side.
 * Neighbourhood can then read any pixel up to three away with one offset and no bounds test. The
 * second pass asks Neighbourhood::block for each source pixel's four colours and stores them into
 * two output rows. mmpx_2x only wraps mmpx_2x_into with a fresh vector.
 */
#include "enhance/mmpx.h"

#include <cstddef>

#include "enhance/rgba_pixels.h"
#include "enhance/upscale_pool.h"

namespace vardoke::enhance {
namespace {

// (R + G + B + 1) × (256 − A): the more transparent a pixel, the brighter it counts.
inline std::uint32_t luma(std::uint32_t p) {
  // The three low bytes plus one, times 256 minus the top byte. Opaque black gives 1 × 1 = 1,
  // while zero low bytes with a top byte of 0 give 1 × 256 = 256. The largest value, 766 × 256 =
  // 196096, fits easily in 32 bits, and the rules only compare these values for order.
  return ((p & 0xFFu) + ((p >> 8) & 0xFFu) + ((p >> 16) & 0xFFu) + 1u) * (256u - (p >> 24));
}

struct Block {
  std::uint32_t j, k, l, m;  // top left, top right, bottom left, bottom right
};

// The rules read up to three pixels away.
constexpr int kPad = 3;

// The source as words and their luminances, grown by kPad repeated edge pixels on every side, so that
// the clamped reads of the rules are plain offsets. Storage of the calling thread that only grows.
struct MmpxScratch {
  std::vector<std::uint32_t> words;
  std::vector<std::uint32_t> lumas;
};

// Each thread has its own tables, so calls on different threads never share them. resize never
// shrinks a vector's capacity, so repeating a size reallocates nothing.
MmpxScratch& mmpx_scratch() {
  thread_local MmpxScratch scratch;
  return scratch;
}

class Neighbourhood {
 public:
  Neighbourhood(const std::uint32_t* words, const std::uint32_t* lumas, int pitch)
      : words_(words), lumas_(lumas), pitch_(pitch) {}
  std::uint32_t at(int x, int y) const { return words_[index(x, y)]; }
  std::uint32_t luma_at(int x, int y) const { return lumas_[index(x, y)]; }
  Block block(int x, int y) const;

 private:
  // Source coordinates are shifted by kPad, valid for −3 ≤ x < w + 3 and likewise for y. With w =
  // 10 the pitch is 16, so (−3, −3) maps to 0 and (0, 0) to 3 × 16 + 3 = 51.
  std::ptrdiff_t index(int x, int y) const { return static_cast<std::ptrdiff_t>(y + kPad) * pitch_ + (x + kPad); }
  const std::uint32_t* words_;
  const std::uint32_t* lumas_;
  std::ptrdiff_t pitch_;
};

// The rule groups run in a fixed order, and later ones overwrite corners set by earlier ones, so
// reordering them changes the output. Reads reach two pixels straight out, three in the
// intersection rules, and (±2, ±1) or (±1, ±2) in the 2:1 slopes, all inside the border.
Block Neighbourhood::block(int x, int y) const {
  const std::uint32_t A = at(x - 1, y - 1), B = at(x, y - 1), C = at(x + 1, y - 1);
  const std::uint32_t D = at(x - 1, y), E = at(x, y), F = at(x + 1, y);
  const std::uint32_t G = at(x - 1, y + 1), H = at(x, y + 1), I = at(x + 1, y + 1);
  Block out{E, E, E, E};
  // Flat areas are most of any picture: skip every rule (and the wider reads) for them.
  if (A == E && B == E && C == E && D == E && F == E && G == E && H == E && I == E) return out;

  const std::uint32_t P = at(x, y - 2), S = at(x, y + 2), Q = at(x - 2, y), R = at(x + 2, y);
  const std::uint32_t lB = luma_at(x, y - 1), lD = luma_at(x - 1, y), lE = luma_at(x, y), lF = luma_at(x + 1, y),
                      lH = luma_at(x, y + 1);
  // These are references into out, so each rule's assignment writes the result directly. Corners
  // that no rule touches keep E.
  std::uint32_t& J = out.j;
  std::uint32_t& K = out.k;
  std::uint32_t& L = out.l;
  std::uint32_t& M = out.m;

  // 1:1 slopes.
  if (D == B && D != H && D != F && (lE >= lD || E == A) && (E == A || E == C || E == G) &&
      (lE < lD || A != D || E != P || E != Q)) {
    J = D;
  }
  if (B == F && B != D && B != H && (lE >= lB || E == C) && (E == A || E == C || E == I) &&
      (lE < lB || C != B || E != P || E != R)) {
    K = B;
  }
  if (H == D && H != F && H != B && (lE >= lH || E == G) && (E == A || E == G || E == I) &&
      (lE < lH || G != H || E != S || E != Q)) {
    L = H;
  }
  if (F == H && F != B && F != D && (lE >= lF || E == I) && (E == C || E == G || E == I) &&
      (lE < lF || I != H || E != R || E != S)) {
    M = F;
  }

  // Intersections.
  if (E != F && E == C && E == I && E == D && E == Q && F == B && F == H && F != at(x + 3, y)) K = M = F;
  if (E != D && E == A && E == G && E == F && E == R && D == B && D == H && D != at(x - 3, y)) J = L = D;
  if (E != H && E == G && E == I && E == B && E == P && H == D && H == F && H != at(x, y + 3)) L = M = H;
  if (E != B && E == A && E == C && E == H && E == S && B == D && B == F && B != at(x, y - 3)) J = K = B;

  // Triangle tips.
  if (lB < lE && E == G && E == H && E == I && E == S && E != A && E != D && E != C && E != F) J = K = B;
  if (lH < lE && E == A && E == B && E == C && E == P && E != D && E != G && E != I && E != F) L = M = H;
  if (lF < lE && E == A && E == D && E == G && E == Q && E != B && E != C && E != I && E != H) K = M = F;
  if (lD < lE && E == C && E == F && E == I && E == R && E != B && E != A && E != G && E != H) J = L = D;

  // 2:1 slopes.
  if (H != B) {
    if (H != A && H != E && H != C) {
      // The 2:1 slopes copy one corner of the block onto its neighbour, so they take whatever the
      // earlier rules left there.
      if (H == G && H == F && H == R && H != D && H != at(x + 2, y - 1)) L = M;
      if (H == I && H == D && H == Q && H != F && H != at(x - 2, y - 1)) M = L;
    }
    if (B != I && B != G && B != E) {
      if (B == A && B == F && B == R && B != D && B != at(x + 2, y + 1)) J = K;
      if (B == C && B == D && B == Q && B != F && B != at(x - 2, y + 1)) K = J;
    }
  }
  if (F != D) {
    if (D != I && D != E && D != C) {
      if (D == A && D == H && D == S && D != B && D != at(x + 1, y + 2)) J = L;
      if (D == G && D == B && D == P && D != H && D != at(x + 1, y - 2)) L = J;
    }
    if (F != E && F != A && F != G) {
      if (F == C && F == H && F == S && F != B && F != at(x - 1, y + 2)) K = M;
      if (F == I && F == B && F == P && F != H && F != at(x - 1, y - 2)) M = K;
    }
  }
  return out;
}

}  // namespace

void mmpx_2x_into(const std::vector<std::uint8_t>& rgba, int w, int h, std::vector<std::uint8_t>& out) {
  checked_rgba_bytes(rgba, w, h, "mmpx_2x");
  out.resize(scaled_rgba_bytes(w, h, 2, "mmpx_2x"));
  // A zero width or height gives an empty output, and the function returns before the scratch is
  // touched.
  if (out.empty()) return;
  const int pitch = w + 2 * kPad;
  MmpxScratch& scratch = mmpx_scratch();
  // Both borders are counted: a 320 × 200 source needs 326 × 206 = 67156 words and as many
  // luminances.
  const std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h + 2 * kPad);
  scratch.words.resize(size);
  scratch.lumas.resize(size);
  std::uint32_t* words = scratch.words.data();
  std::uint32_t* lumas = scratch.lumas.data();
  const std::uint8_t* src = rgba.data();
  // Padded row r holds source row r − kPad clamped into range, so the border repeats the edge
  // pixels. Rows are independent, so workers can split them.
  parallel_for(h + 2 * kPad, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      const std::uint8_t* row = src + static_cast<std::size_t>(clamp_index(r - kPad, h)) * static_cast<std::size_t>(w) * 4;
      const std::size_t base = static_cast<std::size_t>(r) * static_cast<std::size_t>(pitch);
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t p = load_pixel(row + static_cast<std::size_t>(clamp_index(x - kPad, w)) * 4);
        words[base + static_cast<std::size_t>(x)] = p;
        lumas[base + static_cast<std::size_t>(x)] = luma(p);
      }
    }
  });
  const Neighbourhood hood(words, lumas, pitch);
  const std::size_t out_pitch = static_cast<std::size_t>(w) * 8;
  std::uint8_t* dst = out.data();
  parallel_for(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      // Source row y owns output rows 2y and 2y + 1, so each worker writes only its own rows while
      // reading the shared tables.
      std::uint8_t* o0 = dst + static_cast<std::size_t>(2 * y) * out_pitch;
      std::uint8_t* o1 = o0 + out_pitch;
      for (int x = 0; x < w; ++x, o0 += 8, o1 += 8) {
        const Block b = hood.block(x, y);
        store_pixel(o0, b.j);
        store_pixel(o0 + 4, b.k);
        store_pixel(o1, b.l);
        store_pixel(o1 + 4, b.m);
      }
    }
  });
}

std::vector<std::uint8_t> mmpx_2x(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out;
  mmpx_2x_into(rgba, w, h, out);
  return out;
}

}  // namespace vardoke::enhance
