// Any byte string either unpacks to exactly its declared length or fails with SqzError.
#include "formats/sqz.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    const auto out = vardoke::formats::unpack_sqz(bytes);
    if (out.size() != vardoke::formats::sqz_declared_length(bytes)) std::abort();
  } catch (const vardoke::formats::SqzError&) {
  }
  return 0;
}
