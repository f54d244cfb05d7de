#pragma once
// Environment variables and numbers held in text: the VARDOKE_ tuning variables and settings values.
#include <string>

#include "core/env_text.h"

namespace vardoke::options {

using core::env_text;

// The environment variable as a whole number by the one rule of core::parse_int32 (blanks around it
// and a sign allowed); the fallback when it is unset, empty, has no digits, is out of range or has
// anything else after the number.
int env_int(const char* name, int fallback);

// The same conversion for a text; on success the 32-bit value is stored unchanged, so "-1" gives
// 4294967295. False, with `out` untouched, when the text is empty or does not convert.
[[nodiscard]] bool parse_uint(const std::string& text, unsigned& out);

}  // namespace vardoke::options
