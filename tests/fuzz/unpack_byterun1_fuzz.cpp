#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/byterun1.h"

// The first two bytes choose the expected size; the rest is the packed stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t expected = (std::size_t{data[0]} << 8 | data[1]) * 4;
  const auto out = vardoke::formats::unpack_byterun1(std::span<const std::uint8_t>(data + 2, size - 2), expected);
  if (out.size() > expected) __builtin_trap();
  return 0;
}
