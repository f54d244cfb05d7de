#pragma once
#include <string>

namespace vardoke::options {

inline constexpr const char* kVersion = "0.9.11";

// Short source revision plus the build date and time, printed beside the version.
std::string build_id();

}  // namespace vardoke::options
