#pragma once
// An environment variable as text, for the switches and folders the program reads from it.
#include <string>

namespace vardoke::core {

// The environment variable's value; empty when it is unset.
std::string env_text(const char* name);

}  // namespace vardoke::core
