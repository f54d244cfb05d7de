/*
 * Reads environment variables: env_value and env_int ask through the given lookup, while env_text
 * calls std::getenv directly.
 */
#include "core/env_text.h"

#include <cstdlib>

#include "core/number_text.h"

namespace vardoke::core {

std::optional<std::string> env_value(const EnvLookup& lookup, const char* name) {
  const char* value = lookup(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::int32_t env_int(const EnvLookup& lookup, const char* name, std::int32_t fallback) {
  const char* value = lookup(name);
  if (value == nullptr) return fallback;
  // A value parse_int32 rejects gives the fallback, as an unset variable does.
  return parse_int32(value).value_or(fallback);
}

std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace vardoke::core
