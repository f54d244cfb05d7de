/*
 * Checks the number parsers and the ASCII case helpers. parse_int32 takes the whole text: blanks
 * at either end, at most one sign, decimal digits only, and a result that must fit 32 bits.
 * parse_double_prefix reads only the leading number and ignores what follows. It rejects inf, nan
 * and values that overflow a double.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/ascii_case.h"

namespace vardoke::core {
namespace {

// The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int. In the last case the zero byte is inside the view, so it counts as a stray character and is
// not an end of text.
TEST(NumberText, OneRuleForBlanksAndSigns) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"45", 45},          {" 45", 45},         {"\t45\r\n", 45},      {"45 \v\f", 45},    {"+7", 7},
      {"-12", -12},        {" -0 ", 0},         {"0045", 45},          {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},         {"2147483648", {}},    {"-2147483649", {}},
      {"99999999999999999999999", {}},          {"", {}},              {" ", {}},          {"+", {}},
      {"- 4", {}},         {"4 2", {}},         {"4x", {}},            {"0x10", {}},       {"++4", {}},
      {std::string_view("4\0", 2), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_int32(c.text), c.value) << '"' << c.text << '"';
}

// "5,5" gives 5.0 because the comma ends the number, just as "x" and " %" do. "1e999" overflows
// and is refused rather than read as infinity.
TEST(NumberText, DecimalPrefixes) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {
      {"2.5", 2.5},       {"  75", 75.0},   {"+7.5x", 7.5},  {"-3", -3.0},        {"1e2 %", 100.0},
      {".5", 0.5},        {"abc", std::nullopt}, {"", std::nullopt}, {"+-5", std::nullopt}, {"- 5", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"5,5", 5.0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_double_prefix(c.text), c.value) << '"' << c.text << '"';
}

TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
  EXPECT_EQ(ascii_upper("FilesA.cur-z@[`{"), "FILESA.CUR-Z@[`{");
  EXPECT_EQ(ascii_lower("FilesA.CUR-Z@[`{"), "filesa.cur-z@[`{");
  EXPECT_EQ(ascii_upper("\xe9t\xc9"), "\xe9T\xc9");  // bytes past ASCII stay as they are
  EXPECT_TRUE(equal_ignoring_ascii_case("level1.DUR", "LEVEL1.dur"));
  EXPECT_FALSE(equal_ignoring_ascii_case("LEVEL1.DUR", "LEVEL1.DU"));
  // '@' (0x40) and '`' (0x60) differ by the same 0x20 as 'A' and 'a', but they are not letters, so
  // they must not match.
  EXPECT_FALSE(equal_ignoring_ascii_case("@", "`"));
}

}  // namespace
}  // namespace vardoke::core
