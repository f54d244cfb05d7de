// The description editor under synthetic SDL events: limits, editing keys, focus, wrapping, drawing.
#include <gtest/gtest.h>

#include "presentation/menu/report/text_editor.h"
#include "support/key_events.h"

namespace vardoke::presentation {
namespace {

using testkit::text_input;

// Drives TextEditor with synthetic key and text-input events from the testkit helpers, then checks
// its lines, its caret (row, col), its focus and the values handle_event returns. load splits text
// into lines and puts the caret at the end, and text() joins them back. The limits shown here are
// 2000 bytes and 60 lines, and an input that would pass either is dropped whole. wrap_editor_rows
// and caret_row map lines to display rows of a given width, and draw paints the editor into a
// FrameBuffer.
SDL_Event key(SDL_Keycode k, Uint16 mod = KMOD_NONE) { return testkit::key_down(k, mod); }
SDL_Event typed(const char* text) { return text_input(text); }

// A trailing newline yields an empty last line with the caret on it, and loading seventy lines
// keeps only the first sixty.
TEST(TextEditor, LoadAndTextRoundTrip) {
  TextEditor ed;
  ed.load("a\nb\n");
  EXPECT_EQ(ed.lines, (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(ed.row, 2);
  EXPECT_EQ(ed.col, 0);
  EXPECT_EQ(ed.text(), "a\nb\n");
  std::string seventy;
  for (int i = 0; i < 70; ++i) seventy += std::to_string(i) + "\n";
  ed.load(seventy);
  EXPECT_EQ(ed.lines.size(), 60u);
  EXPECT_EQ(ed.lines.back(), "59");
}

// At 1999 bytes the two-byte input is refused whole rather than cut to one byte, while a one-byte
// input fits exactly.
TEST(TextEditor, InputLimitsDropWholeInputs) {
  TextEditor ed;
  ed.load(std::string(1999, 'x'));
  ed.handle_event(typed("ab"));
  EXPECT_EQ(ed.length(), 1999);
  ed.handle_event(typed("a"));
  EXPECT_EQ(ed.length(), 2000);

  // Fifty-nine newlines make the full sixty lines, so both a Return and typed text that contains a
  // newline are refused, and the text stays as loaded.
  std::string sixty(59, '\n');
  ed.load(sixty);
  ASSERT_EQ(ed.lines.size(), 60u);
  ed.handle_event(key(SDLK_RETURN));
  ed.handle_event(typed("q\nr"));
  EXPECT_EQ(ed.lines.size(), 60u);
  EXPECT_EQ(ed.text(), sixty);
}

// Non-ASCII bytes and the control byte are dropped; the other characters are kept in order.
TEST(TextEditor, OnlyPrintableAsciiIsTaken) {
  TextEditor ed;
  ed.handle_event(typed("r\xc3\xa9sum\x01\xc3\xa9 ok"));
  EXPECT_EQ(ed.text(), "rsum ok");
}

// Backspace at the very start and Delete at the very end change nothing. Then each step presses
// one key and checks the caret and the text: Backspace at a line start joins the line to the one
// above, Return splits, Left and Right cross line ends, and Down onto the empty line clamps the
// column to 0. F1 changes nothing, and every one of these keys returns 0.
TEST(TextEditor, EditingKeys) {
  TextEditor ed;
  ed.load("ab\ncd");
  ed.row = 0;
  ed.col = 0;
  ed.handle_event(key(SDLK_BACKSPACE));
  EXPECT_EQ(ed.text(), "ab\ncd");
  ed.row = 1;
  ed.col = 2;
  ed.handle_event(key(SDLK_DELETE));
  EXPECT_EQ(ed.text(), "ab\ncd");
  struct Step {
    SDL_Keycode k;
    int row, col;
    const char* text;
  };
  const Step steps[] = {
      {SDLK_HOME, 1, 0, "ab\ncd"},      {SDLK_BACKSPACE, 0, 2, "abcd"}, {SDLK_RETURN, 1, 0, "ab\ncd"},
      {SDLK_LEFT, 0, 2, "ab\ncd"},      {SDLK_DELETE, 0, 2, "abcd"},    {SDLK_RIGHT, 0, 3, "abcd"},
      {SDLK_BACKSPACE, 0, 2, "abd"},    {SDLK_END, 0, 3, "abd"},        {SDLK_KP_ENTER, 1, 0, "abd\n"},
      {SDLK_UP, 0, 0, "abd\n"},         {SDLK_RIGHT, 0, 1, "abd\n"},    {SDLK_DOWN, 1, 0, "abd\n"},
      {SDLK_LEFT, 0, 3, "abd\n"},       {SDLK_RIGHT, 1, 0, "abd\n"},    {SDLK_F1, 1, 0, "abd\n"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(ed.handle_event(key(s.k)), 0);
    EXPECT_EQ(ed.row, s.row) << SDL_GetKeyName(s.k);
    EXPECT_EQ(ed.col, s.col) << SDL_GetKeyName(s.k);
    EXPECT_EQ(ed.text(), s.text) << SDL_GetKeyName(s.k);
  }
}

// Focus 0 is the text, and the tab keys cycle through 0, 1 and 2, with Shift+Tab going from 0 to
// 2; typing is ignored away from the text. Return gives 2 on focus 2 and 1 on focus 1. From any
// focus, Ctrl+Return gives 1 and Escape gives 2, and unrelated events return 0.
TEST(TextEditor, FocusAndResults) {
  TextEditor ed;
  EXPECT_EQ(ed.handle_event(key(SDLK_TAB, KMOD_LSHIFT)), 0);
  EXPECT_EQ(ed.focus, 2);
  ed.handle_event(typed("x"));
  EXPECT_EQ(ed.text(), "");
  EXPECT_EQ(ed.handle_event(key(SDLK_RETURN)), 2);
  ed.handle_event(key(SDLK_TAB));
  EXPECT_EQ(ed.focus, 0);
  ed.handle_event(key(SDLK_TAB));
  EXPECT_EQ(ed.handle_event(key(SDLK_KP_ENTER)), 1);
  EXPECT_EQ(ed.handle_event(key(SDLK_a)), 0);
  for (int focus = 0; focus < 3; ++focus) {
    ed.focus = focus;
    EXPECT_EQ(ed.handle_event(key(SDLK_RETURN, KMOD_RCTRL)), 1);
    EXPECT_EQ(ed.handle_event(key(SDLK_ESCAPE)), 2);
  }
  SDL_Event other{};
  other.type = SDL_MOUSEMOTION;
  EXPECT_EQ(ed.handle_event(other), 0);
}

// Width 35 splits a 40-byte line into rows of 35 and 5, each row keeping its byte offset in the
// line; a caret at the split (col 35) is placed at the start of the second row.
TEST(EditorWrap, RowsAndCaret) {
  TextEditor ed;
  ed.load(std::string(40, 'x'));
  auto rows = wrap_editor_rows(ed, 35);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text.size(), 35u);
  EXPECT_EQ(rows[1].text.size(), 5u);
  EXPECT_EQ(rows[1].offset, 35);
  EXPECT_EQ(caret_row(rows, 0, 40), std::make_pair(1, 5));
  EXPECT_EQ(caret_row(rows, 0, 35), std::make_pair(1, 0));

  // Wrapping at 6 breaks at the blank, which belongs to neither row, so "efgh" starts at offset 5,
  // and the empty line still gets a row of its own.
  ed.load("abcd efgh\n\nz");
  rows = wrap_editor_rows(ed, 6);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, "abcd");
  EXPECT_EQ(rows[1].text, "efgh");
  EXPECT_EQ(rows[1].offset, 5);
  EXPECT_EQ(rows[2].line, 1);
  EXPECT_EQ(rows[3].line, 2);
  // The blank the wrap dropped: drawn at the end of the line's last row.
  EXPECT_EQ(caret_row(rows, 0, 4), std::make_pair(1, 4));
  EXPECT_EQ(caret_row(rows, 0, 2), std::make_pair(0, 2));
  // A caret on a line that does not exist comes back as (0, 0).
  EXPECT_EQ(caret_row(rows, 7, 0), std::make_pair(0, 0));
  EXPECT_EQ(wrap_editor_rows(ed, 0).size(), 10u);  // one byte a row, the blank dropped
}

// Twenty one-letter lines leave the caret on the last line; the panel is checked just inside and
// outside its edges, and the caret pixel is blended over the panel colour.
TEST(EditorDraw, ShowsTheLastThirteenRowsAroundTheCaret) {
  TextEditor ed;
  std::string text;
  for (int i = 0; i < 20; ++i) text += (i ? "\n" : "") + std::string(1, static_cast<char>('a' + i));
  ed.load(text);
  FrameBuffer frame;
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) frame.rgba[i] = 200;
  ed.draw(frame, nullptr);
  // Address of the first byte of pixel (x, y) in the 320-wide RGBA frame.
  auto px = [&](int x, int y) { return &frame.rgba[(static_cast<std::size_t>(y) * 320u + static_cast<std::size_t>(x)) * 4u]; };
  // The panel: 23/255 of 200 blended with the slate.
  EXPECT_EQ(px(10, 8)[0], (200 * 23 + 3712) / 255);
  EXPECT_EQ(px(10, 8)[2], (200 * 23 + 6264) / 255);
  EXPECT_EQ(px(9, 8)[0], 200);
  EXPECT_EQ(px(310, 100)[0], 200);
  // The caret (row 19 shown as the 13th row) at x 18 + 8, y 22 + 120.
  const int panel = (200 * 23 + 3712) / 255;
  EXPECT_EQ(px(26, 142)[0], (220 * 255 + 35 * panel) / 255);
  EXPECT_EQ(px(26, 141)[0], panel);
}

}  // namespace
}  // namespace vardoke::presentation
