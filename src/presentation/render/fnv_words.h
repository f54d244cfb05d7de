#pragma once
// FNV-1a over whole 64-bit values (each value XORed in whole, then one multiply): the step of the
// sprite identity and background keys, cheaper than hashing byte by byte.
#include <cstdint>

#include "core/fnv1a.h"

namespace vardoke::presentation {

struct FnvWords {
  std::uint64_t h = core::kFnvOffsetBasis;
  void add(std::uint64_t v) {
    h ^= v;
    h *= core::kFnvPrime;
  }
  // Sign-extended, as the keys take their signed fields.
  void add_signed(std::int64_t v) { add(static_cast<std::uint64_t>(v)); }
};

}  // namespace vardoke::presentation
