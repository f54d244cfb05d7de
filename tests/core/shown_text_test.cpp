#include "core/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vardoke::core {
namespace {

// Shown without control bytes: one line, no terminal sequence passed on; letters beyond ASCII stay.
TEST(ShownText, ControlBytesAsHex) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"two\nlines", "two\\x0Alines"},
      {"\x1B[2Jclear", "\\x1B[2Jclear"},
      {"tab\tdel\x7F", "tab\\x09del\\x7F"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shown_text(text), shown) << text;
}

}  // namespace
}  // namespace vardoke::core
