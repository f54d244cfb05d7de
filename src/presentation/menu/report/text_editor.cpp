/*
 * Edits a multi-line text kept as a vector of lines with a caret at (`row`, `col`), plus a `focus`
 * of 0 for the text and 1 or 2 for the two other targets. `handle_event` inserts typed text, moves
 * the caret on key presses, and returns 0 to continue, 1 to accept or 2 to cancel. `load`,
 * `newline` and text insertion keep the line count within `kDescriptionMaxLines`; `newline` and
 * insertion also refuse to push `length` past `kDescriptionMaxBytes`. `wrap_editor_rows` and
 * `caret_row` turn lines and caret into screen rows for drawing.
 */
#include "presentation/menu/report/text_editor.h"

#include <algorithm>

namespace vardoke::presentation {

namespace {

int size_of(const std::string& s) { return static_cast<int>(s.size()); }

// The sprite font draws printable ASCII only, and byte-wise editing would split a UTF-8 sequence;
// everything else typed is dropped before the limits are checked.
std::string editable_bytes(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n' || (c >= 0x20 && c < 0x7f)) out.push_back(static_cast<char>(c));
  }
  return out;
}

bool is_enter(SDL_Keycode k) { return k == SDLK_RETURN || k == SDLK_KP_ENTER; }

}  // namespace

// Always leaves at least one line; for example "a\n" loads as {"a", ""}. The caret goes to the end
// of the last kept line.
void TextEditor::load(const std::string& text) {
  lines.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  if (lines.size() > static_cast<std::size_t>(kDescriptionMaxLines)) lines.resize(kDescriptionMaxLines);
  row = static_cast<int>(lines.size()) - 1;
  col = size_of(lines.back());
}

std::string TextEditor::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

// Each line break counts as one byte, so {"ab", "c"} has a length of 4, the same as the size of
// `text()`.
int TextEditor::length() const {
  int n = static_cast<int>(lines.size()) - 1;
  for (const std::string& l : lines) n += size_of(l);
  return n;
}

void TextEditor::newline() {
  // Refused at the line limit, or when one more byte would pass the byte limit.
  if (static_cast<int>(lines.size()) >= kDescriptionMaxLines || length() + 1 > kDescriptionMaxBytes) return;
  std::string& line = lines[static_cast<std::size_t>(row)];
  std::string rest = line.substr(static_cast<std::size_t>(col));
  line.resize(static_cast<std::size_t>(col));
  lines.insert(lines.begin() + row + 1, std::move(rest));
  ++row;
  col = 0;
}

void TextEditor::edit_key(int keycode) {
  const auto r = static_cast<std::size_t>(row);
  std::string& line = lines[r];
  const int last = static_cast<int>(lines.size()) - 1;
  switch (keycode) {
    case SDLK_BACKSPACE:
      if (col > 0) {
        line.erase(static_cast<std::size_t>(col - 1), 1);
        --col;
      } else if (row > 0) {
        col = size_of(lines[r - 1]);
        lines[r - 1] += line;
        lines.erase(lines.begin() + row);
        --row;
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      newline();
      break;
    case SDLK_DELETE:
      if (col < size_of(line)) {
        line.erase(static_cast<std::size_t>(col), 1);
      } else if (row < last) {
        line += lines[r + 1];
        lines.erase(lines.begin() + row + 1);
      }
      break;
    case SDLK_HOME: col = 0; break;
    case SDLK_END: col = size_of(line); break;
    case SDLK_LEFT:
      if (col > 0) {
        --col;
      } else if (row > 0) {
        --row;
        col = size_of(lines[r - 1]);
      }
      break;
    case SDLK_RIGHT:
      if (col < size_of(line)) {
        ++col;
      } else if (row < last) {
        ++row;
        col = 0;
      }
      break;
    case SDLK_UP:
      if (row > 0) {
        --row;
        // Up and Down keep the column where they can, but clamp it to the length of the target
        // line.
        col = std::min(col, size_of(lines[r - 1]));
      }
      break;
    case SDLK_DOWN:
      if (row < last) {
        ++row;
        col = std::min(col, size_of(lines[r + 1]));
      }
      break;
    default: break;
  }
}

int TextEditor::handle_event(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) {
    if (focus != 0) return 0;
    const std::string input = editable_bytes(e.text.text);
    // The whole input is dropped if it would pass either limit; nothing is inserted partly.
    const int breaks = static_cast<int>(std::count(input.begin(), input.end(), '\n'));
    if (length() + size_of(input) > kDescriptionMaxBytes ||
        static_cast<int>(lines.size()) + breaks > kDescriptionMaxLines) {
      return 0;
    }
    for (const char c : input) {
      if (c == '\n') {
        newline();
      } else {
        lines[static_cast<std::size_t>(row)].insert(static_cast<std::size_t>(col), 1, c);
        ++col;
      }
    }
    return 0;
  }
  if (e.type != SDL_KEYDOWN) return 0;
  const SDL_Keycode k = e.key.keysym.sym;
  const Uint16 mod = e.key.keysym.mod;
  if (k == SDLK_ESCAPE) return 2;
  // Ctrl+Enter accepts from any focus. Tab cycles focus 0→1→2→0, and Shift+Tab goes backwards by
  // adding 2 mod 3. A plain Enter on focus 0 reaches `edit_key` and inserts a line break.
  if (is_enter(k) && (mod & KMOD_CTRL)) return 1;
  if (k == SDLK_TAB) {
    focus = (mod & KMOD_SHIFT) ? (focus + 2) % 3 : (focus + 1) % 3;
    return 0;
  }
  if (focus == 1) return is_enter(k) ? 1 : 0;
  if (focus == 2) return is_enter(k) ? 2 : 0;
  edit_key(k);
  return 0;
}

// Wraps at the last space within `w` characters and drops that space from the rows; a word longer
// than `w` is cut hard at `w`. With w=5, "ab cd efg" becomes "ab cd" at offset 0 and "efg" at
// offset 6.
std::vector<EditorRow> wrap_editor_rows(const TextEditor& ed, int width) {
  const int w = std::max(width, 1);
  std::vector<EditorRow> rows;
  for (std::size_t li = 0; li < ed.lines.size(); ++li) {
    const std::string& line = ed.lines[li];
    const int line_no = static_cast<int>(li);
    if (line.empty()) {
      rows.push_back({std::string(), line_no, 0});
      continue;
    }
    const int n = size_of(line);
    int start = 0;
    while (start < n) {
      if (n - start <= w) {
        rows.push_back({line.substr(static_cast<std::size_t>(start)), line_no, start});
        break;
      }
      int blank = -1;
      for (int p = std::min(start + w, n - 1); p >= start + 1; --p) {
        if (line[static_cast<std::size_t>(p)] == ' ') {
          blank = p;
          break;
        }
      }
      if (blank >= 0) {
        rows.push_back({line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(blank - start)),
                        line_no, start});
        start = blank + 1;
      } else {
        rows.push_back({line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(w)), line_no, start});
        start += w;
      }
    }
  }
  // Guarantees at least one row, so a caret always has a row to sit on.
  if (rows.empty()) rows.push_back({std::string(), 0, 0});
  return rows;
}

// Returns the index of the caret's row and its column within that row. A column equal to a row's
// end belongs to the next row, unless that row is the last of its line. Using the rows above, col
// 7 gives (1, 1). If no row matches, the last row of the line is used, at its end.
std::pair<int, int> caret_row(const std::vector<EditorRow>& rows, int line, int col) {
  std::pair<int, int> remembered{0, 0};
  bool any = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const EditorRow& r = rows[i];
    if (r.line != line) continue;
    const int end = r.offset + size_of(r.text);
    const bool last_of_line = i + 1 == rows.size() || rows[i + 1].line != line;
    if (r.offset <= col && (col < end || (last_of_line && col <= end))) {
      return {static_cast<int>(i), col - r.offset};
    }
    remembered = {static_cast<int>(i), size_of(r.text)};
    any = true;
  }
  return any ? remembered : std::pair<int, int>{0, 0};
}

}  // namespace vardoke::presentation
