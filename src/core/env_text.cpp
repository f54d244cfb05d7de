#include "core/env_text.h"

#include <cstdlib>

namespace vardoke::core {

std::optional<std::string> env_value(const EnvLookup& lookup, const char* name) {
  const char* value = lookup(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace vardoke::core
