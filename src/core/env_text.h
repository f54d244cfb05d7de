#pragma once
// An environment variable as text, for the switches and folders the program reads from it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vardoke::core {

// The environment variable's value; empty when it is unset.
std::string env_text(const char* name);

// What the readers of switches ask for a variable: its value, or null when it is unset. The program
// passes std::getenv where it starts, once; tests pass a table.
using EnvLookup = std::function<const char*(const char*)>;

// The variable's value through `lookup`; nothing when it is unset.
std::optional<std::string> env_value(const EnvLookup& lookup, const char* name);

// The variable through `lookup` as a whole number by the one rule of parse_int32 (blanks around it
// and a sign allowed); `fallback` when it is unset, empty, out of range or anything but a number.
// Every numeric switch is read through it.
std::int32_t env_int(const EnvLookup& lookup, const char* name, std::int32_t fallback);

}  // namespace vardoke::core
