// Switches read from the environment: a number by the one rule of the text readers, else the fallback.
#include "core/env_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace vardoke::core {
namespace {

TEST(EnvInt, ANumberElseTheFallback) {
  struct Case {
    std::optional<std::string> value;
    std::int32_t result;
  } cases[] = {
      {std::nullopt, -7}, {"", -7},         {"42", 42},       {"  42", 42},       {"42 \t\r\n", 42},
      {"-3", -3},         {"+3", 3},        {"42x", -7},      {"x", -7},          {"4 2", -7},
      {"42\v", 42},       {"2147483647", 2147483647},        {"2147483648", -7}, {"-2147483649", -7},
      {"99999999999999999999", -7},
  };
  for (const auto& c : cases) {
    const EnvLookup lookup = [&c](const char* name) -> const char* {
      return std::strcmp(name, "VARDOKE_TEST_NUMBER") == 0 && c.value ? c.value->c_str() : nullptr;
    };
    EXPECT_EQ(env_int(lookup, "VARDOKE_TEST_NUMBER", -7), c.result) << c.value.value_or("(unset)");
    EXPECT_EQ(env_int(lookup, "VARDOKE_TEST_OTHER", 5), 5);
  }
}

}  // namespace
}  // namespace vardoke::core
