#pragma once
// The executable targets read their input as a window of the data segment: the variant's delta moves
// the segment so that the input's first byte lies at the data offset named, with no filler in front
// of it. Every execution then costs the reader's own work, not building and hashing a 130 KB file;
// reads before the window or past its end are reads past the file's ends, as in a short file.
#include <cstdint>
#include <span>

#include "prepare/exe_variant.h"

namespace vardoke::fuzz {

inline prepare::ExeImage exe_window(std::span<const std::uint8_t> bytes, std::int64_t data_offset) {
  prepare::ExeVariant variant;
  variant.delta = -(variant.base + prepare::kDataSegmentOffset + data_offset);
  return prepare::ExeImage(bytes, variant);
}

// Runs a reader and lets its own error pass: the readers throw nothing else.
template <typename Call>
void expecting_exe_errors(Call&& call) {
  try {
    call();
  } catch (const prepare::ExeTableError&) {
  }
}

}  // namespace vardoke::fuzz
