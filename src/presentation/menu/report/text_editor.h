#pragma once
// The small multi-line editor of a bug report's description, drawn over the frozen native frame with
// the sprite font. Bytes are characters: the limits count bytes and the caret moves by bytes.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/sprite.h"
#include "presentation/menu/report/description_limits.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

// One display row after wrapping: its text, its source line and where in that line it starts.
struct EditorRow {
  std::string text;
  int line = 0;
  int offset = 0;
};

struct TextEditor {
  std::vector<std::string> lines{std::string()};  // never empty
  int row = 0;
  int col = 0;
  int focus = 0;  // 0 the text, 1 Save, 2 Cancel
  std::string title;

  // Splits at "\n", keeps the first kDescriptionMaxLines lines, caret at the end.
  void load(const std::string& text);
  std::string text() const;
  // Bytes with a line break between each two lines.
  int length() const;
  // Splits the caret line at the caret when the limits allow.
  void newline();
  void edit_key(int keycode);
  // 0 go on, 1 save, 2 cancel.
  int handle_event(const SDL_Event& e);
  void draw(FrameBuffer& frame, const std::vector<formats::Sprite>* font) const;
};

std::vector<EditorRow> wrap_editor_rows(const TextEditor& ed, int width);
// The display row and column where the caret is drawn.
std::pair<int, int> caret_row(const std::vector<EditorRow>& rows, int line, int col);

}  // namespace vardoke::presentation
