#pragma once
// MIDI variable-length quantities: 7 bits per byte, most significant group first, a set top bit on
// every byte but the last.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::presentation {

struct VlqRead {
  std::uint64_t value = 0;  // saturates near 2^47 for absurdly long quantities
  bool complete = false;    // false when the bytes ran up to `end` before a byte without the top bit
};

// Reads a quantity at `pos`, never past `end` (<= data.size()), and moves `pos` behind it.
VlqRead read_vlq(std::span<const std::uint8_t> data, std::size_t& pos, std::size_t end);

// The quantity cut to 32 bits by saturation, for tick arithmetic.
inline std::uint32_t vlq_u32(std::uint64_t value) {
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

// Appends `value` in one to four bytes; values of 2^28 and above are written as 2^28 - 1, the largest
// four bytes can hold.
void write_vlq(std::vector<std::uint8_t>& out, std::uint64_t value);

}  // namespace vardoke::presentation
