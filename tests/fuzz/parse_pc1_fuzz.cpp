#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/pc1.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto image = vardoke::formats::parse_pc1(std::span<const std::uint8_t>(data, size));
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
    if (image.palette.empty()) __builtin_trap();
  } catch (const vardoke::formats::Pc1Error&) {
  }
  return 0;
}
