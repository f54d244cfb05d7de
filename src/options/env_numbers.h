#pragma once
// Environment variables and numbers held in text: the settings' values.
#include <string>

#include "core/env_text.h"

namespace vardoke::options {

using core::env_text;

// A whole number in text by the one rule of core::parse_int32 (blanks around it and a sign allowed);
// on success the 32-bit value is stored unchanged, so "-1" gives 4294967295. False, with `out`
// untouched, when the text is empty or does not convert.
[[nodiscard]] bool parse_uint(const std::string& text, unsigned& out);

}  // namespace vardoke::options
