/*
 * Draws the bug-report text editor over a frozen frame. It darkens a panel, draws the title and up
 * to 13 wrapped rows scrolled so the caret stays in view, and adds a caret bar while the text has
 * focus. Below come the Save and Cancel choices and a key hint.
 */
#include "presentation/menu/menu_drawing.h"
#include "presentation/menu/report/text_editor.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {

namespace {

constexpr formats::Rgb kWhite{255, 255, 255};
constexpr formats::Rgb kText{205, 214, 224};
constexpr formats::Rgb kHint{120, 128, 140};
constexpr int kShownRows = 13;

// 23/255 of the picture blended with 232/255 of a dark slate, so the text reads over any scene.
void darken_panel(FrameBuffer& frame) {
  for (int y = 8; y < frame.height - 8; ++y) {
    for (int x = 10; x < frame.width - 10; ++x) {
      std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                     static_cast<std::size_t>(x)) * 4u];
      // The added terms are 232 times the slate's channels. A red channel of 255 becomes (255*23 +
      // 3712) / 255 = 37.
      p[0] = static_cast<std::uint8_t>((p[0] * 23 + 3712) / 255);
      p[1] = static_cast<std::uint8_t>((p[1] * 23 + 4640) / 255);
      p[2] = static_cast<std::uint8_t>((p[2] * 23 + 6264) / 255);
      p[3] = 255;
    }
  }
}

}  // namespace

void TextEditor::draw(FrameBuffer& frame, const std::vector<formats::Sprite>* font) const {
  // A buffer smaller than width*height*4 bytes is left untouched.
  if (frame.rgba.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4u) return;
  darken_panel(frame);
  const SpriteFont none;
  const SpriteFont& f = font ? *font : none;
  const int w = frame.width;
  const int h = frame.height;
  draw_sprite_text_rgb(frame, f, 18, 16, title, kWhite);
  // Rows wrap at the width less an 18-pixel margin on each side, at 8 pixels per character, so 320
  // pixels give 35 columns.
  const std::vector<EditorRow> rows = wrap_editor_rows(*this, (w - 36) / 8);
  const auto [c, column] = caret_row(rows, row, col);
  // Once past the window, the caret row stays on the last shown row: with c = 15, rows 3 to 15 are
  // shown.
  const int first = c >= kShownRows ? c - (kShownRows - 1) : 0;
  for (int i = 0; i < kShownRows && first + i < static_cast<int>(rows.size()); ++i) {
    draw_sprite_text_rgb(frame, f, 18, 30 + 10 * i, rows[static_cast<std::size_t>(first + i)].text, kText);
    if (focus == 0 && first + i == c) blend_rect(frame, ViewRect{18 + 8 * column, 22 + 10 * i, 2, 10}, kWhite, 220);
  }
  draw_sprite_text_rgb(frame, f, 18, h - 30, focus == 1 ? "> SAVE" : "  Save", focus == 1 ? kWhite : kText);
  draw_sprite_text_rgb(frame, f, 90, h - 30, focus == 2 ? "> CANCEL" : "  Cancel", focus == 2 ? kWhite : kText);
  draw_sprite_text_rgb(frame, f, 18, h - 19, "Tab move  Esc cancel", kHint);
}

}  // namespace vardoke::presentation
