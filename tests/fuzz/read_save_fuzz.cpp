#include <cstddef>
#include <cstdint>
#include <span>

#include "presentation/level/save_state.h"

// A save that reads back must write the same bytes up to its current key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto save = vardoke::presentation::parse_save_bytes(bytes);
  if (!save) return 0;
  const auto written = vardoke::presentation::serialize_save_state(*save);
  if (written.size() > size) __builtin_trap();
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != data[i]) __builtin_trap();
  }
  return 0;
}
