/*
 * Parses decimal whole numbers strictly: convert does the one parse, and env_int and parse_uint
 * turn its failure into a fallback or a false.
 */
#include "app/number_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace vardoke::app {
namespace {

std::optional<int> convert(const char* text) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  while (*end == '\t' || *end == '\n' || *end == '\r' || *end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::string env_text(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  return convert(v).value_or(fallback);
}

bool parse_uint(const std::string& text, unsigned& out) {
  // An embedded NUL would end c_str early, so "7\0x" would read as 7 without this check.
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  const auto v = convert(text.c_str());
  if (!v) return false;
  out = static_cast<unsigned>(*v);
  return true;
}

}  // namespace vardoke::app
