#pragma once
// ByteRun1 (PackBits), the run-length code of the pictures' bodies and of packed sprites. A control
// byte c < 128 copies the next c + 1 bytes, c > 128 repeats the next byte 257 - c times, 128 does
// nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::formats {

// Unpacks until the input ends or `expected_size` bytes are out, cutting a run that overshoots.
// A short or corrupt stream gives a shorter output; never throws for any input.
std::vector<std::uint8_t> unpack_byterun1(std::span<const std::uint8_t> packed, std::size_t expected_size);

}  // namespace vardoke::formats
