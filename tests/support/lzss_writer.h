#pragma once
// An LZSS packer for the archives' packed members: u32be unpacked size, then tokens written most
// significant bit first: 0 + 8-bit literal, or 1 + 2-bit (length - 2) + 8-bit (distance - 1) for a copy
// of 2..5 bytes from 1..256 bytes back in a 256-byte ring that starts out all zero.
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::testkit {

enum class LzssPacking {
  Literals,  // every byte a literal
  Greedy,    // longest copy at each position (reaching into the zero ring and overlapping itself)
};

// Writes tokens by hand, for streams the packer would never make.
class LzssTokenWriter {
 public:
  void literal(std::uint8_t byte);
  // length 2..5, distance 1..256
  void copy(unsigned length, unsigned distance);
  void bits(std::uint32_t value, unsigned count);
  // The member: the declared size header, then the tokens padded with zero bits to a whole byte.
  std::vector<std::uint8_t> finish(std::uint32_t declared_size) const;

 private:
  std::vector<std::uint8_t> stream_;
  unsigned used_ = 0;  // bits used in the last byte of stream_
};

std::vector<std::uint8_t> pack_lzss(std::span<const std::uint8_t> data, LzssPacking packing = LzssPacking::Greedy);

}  // namespace vardoke::testkit
