/*
 * Converts settings text to unsigned through core::parse_int32, keeping the signed result's bits.
 */
#include "options/env_numbers.h"

#include "core/number_text.h"

namespace vardoke::options {

bool parse_uint(const std::string& text, unsigned& out) {
  const auto v = core::parse_int32(text);
  if (!v) return false;
  out = static_cast<unsigned>(*v);
  return true;
}

}  // namespace vardoke::options
