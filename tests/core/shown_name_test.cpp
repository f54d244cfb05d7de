#include "core/shown_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/failure_line.h"

namespace vardoke::core {
namespace {

TEST(ShownName, EscapesEveryByteThatIsNotPrintableAscii) {
  struct Case {
    const char* name;
    std::string raw;
    std::string shown;
  } cases[] = {
      {"an ordinary name", "L1SPR.MAT", "L1SPR.MAT"},
      {"printable punctuation", "A b~!_-[]{}.X", "A b~!_-[]{}.X"},
      {"a title and a clear", "\x1b]0;owned\x07\x1b[2J.MAT", "\\x1B]0;owned\\x07\\x1B[2J.MAT"},
      {"a line break", "A\nB\r", "A\\x0AB\\x0D"},
      {"a bit-flipped letter", "\xC5LEML1.MAT", "\\xC5LEML1.MAT"},
      {"DEL and the top byte", std::string("\x7f\xff", 2), "\\x7F\\xFF"},
      {"a zero byte", std::string("A\0B", 3), "A\\x00B"},
      {"nothing", "", ""},
      // The backslash is escaped as every other byte is, so that a name that spells an escape out
      // cannot pass for one that holds the byte.
      {"an escape spelled out", "\\x1B.MAT", "\\x5Cx1B.MAT"},
      {"a backslash beside the byte it spells", "\\x1B\x1b", "\\x5Cx1B\\x1B"},
      {"a lone backslash", "A\\B", "A\\x5CB"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_name(c.raw), c.shown) << c.name;
  EXPECT_NE(shown_name("\\x1B"), shown_name("\x1b"));
}

// Text the player gave keeps its letters beyond ASCII; only control bytes and DEL are escaped.
TEST(ShownText, EscapesControlBytesAndKeepsThePlayersLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"two\nlines", "two\\x0Alines"},
      {"\x1B[2Jclear", "\\x1B[2Jclear"},
      {"tab\tdel\x7F", "tab\\x09del\\x7F"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"a\\b", "a\\b"},  // the player's own text keeps its backslashes
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shown_text(text), shown) << text;
}

// The failure lines show a member's name escaped; the file and the reason are the program's own.
TEST(ShownName, FailureLinesShowTheMemberEscaped) {
  EXPECT_EQ(failure_line("/g/FILESA.VGA", "\x1b[2JX.MAT", "cut short"),
            std::string(program_name()) + ": /g/FILESA.VGA: \\x1B[2JX.MAT: cut short\n");
  EXPECT_EQ(failure_line("/g/FILESA.VGA", "GROT1.MAT", "holds no sprites"),
            std::string(program_name()) + ": /g/FILESA.VGA: GROT1.MAT: holds no sprites\n");
}

}  // namespace
}  // namespace vardoke::core
