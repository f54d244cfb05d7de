#pragma once
// LZSS as the original archives pack their pictures, sprite sheets and songs: a big-endian u32 output
// size, then a most-significant-bit-first stream of tokens over a zero-filled 256-byte ring.
//   flag 0: 8-bit literal
//   flag 1: 2-bit length code L, 8-bit offset O: copy L + 2 bytes from O + 1 bytes behind the ring's
//           write position (the copy may overlap what it writes)
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace vardoke::formats {

class LzssError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest output a header may declare, whatever the input.
inline constexpr std::uint32_t kLzssMaxOutput = 16u * 1024u * 1024u;

// Unpacks one packed member. Throws LzssError for a short header, an implausible declared size (over
// kLzssMaxOutput, or more than the stream's bits can encode) or an output that does not come to the
// declared size. A stream that ends early reads as zero bits.
std::vector<std::uint8_t> unpack_lzss(std::span<const std::uint8_t> stored);

}  // namespace vardoke::formats
