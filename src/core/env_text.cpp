#include "core/env_text.h"

#include <cstdlib>

namespace vardoke::core {

std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace vardoke::core
