/*
 * Unpacks arbitrary bytes as LZSS; an LzssError is accepted, any other result must match the
 * declared length.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    const auto out = vardoke::formats::unpack_lzss(bytes);
    // The declared length is the first four bytes, big-endian: 00 00 01 00 gives 256.
    const std::uint32_t declared = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                                   (std::uint32_t{data[2]} << 8) | data[3];
    if (out.size() != declared) __builtin_trap();
  } catch (const vardoke::formats::LzssError&) {
  }
  return 0;
}
