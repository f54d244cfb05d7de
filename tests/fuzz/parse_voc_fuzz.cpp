/*
 * Parses any bytes as VOC and accepts a VocError. Each block needs a rate of at least 3906 (time
 * constant 0) and no more samples than the input.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/voc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto blocks = vardoke::formats::parse_voc(std::span<const std::uint8_t>(data, size));
    for (const auto& b : blocks) {
      if (b.rate < 3906 || b.samples.size() > size) __builtin_trap();
    }
  } catch (const vardoke::formats::VocError&) {
  }
  return 0;
}
