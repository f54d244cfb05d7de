/*
 * Draws a menu over a frame buffer in software. It can first dim the whole picture, then lays down
 * a translucent box placed by menu_box_layout, and a notice panel when the menu has a notice.
 * After that come the cursor, the centred title and one line per menu row. The backgrounds are
 * always drawn, but with `contents` false the function stops after them, so the text can come from
 * elsewhere. The cursor is the marker sprite at half size when a marker and a palette of at least
 * 16 entries are given, else a bar three pixels wide.
 */
#include <algorithm>

#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"

namespace vardoke::presentation {
namespace {

// The marker sprite's palette entry 5 takes entry 15, so the level's sprite reads as a menu cursor
// against the dark box.
constexpr std::size_t kMarkerRecolour = 5;
constexpr std::size_t kMarkerSource = 15;
// Entry 15 is read for the recolour, so a palette shorter than 16 entries falls back to the bar.
constexpr std::size_t kMarkerPaletteMin = 16;

// Writes one opaque pixel into the RGBA buffer, four bytes per pixel, row by row. Anything outside
// the frame is dropped, which lets callers draw partly off-screen.
void put_pixel(FrameBuffer& frame, int x, int y, formats::Rgb c) {
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
  std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4u;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = 255;
}

// The sprite at half size: every other column and row, its last column and row left out.
void draw_marker(FrameBuffer& frame, const formats::Sprite& marker, std::vector<formats::Rgb> palette, int left, int top) {
  // The palette arrives by value, so this recolour changes only the local copy and never the
  // caller's palette.
  palette[kMarkerRecolour] = palette[kMarkerSource];
  const std::vector<std::uint16_t> pixels = marker.to_indexed();
  const int w = marker.width;
  const int h = marker.height;
  // Only even rows and columns that have a successor are read: a 9-wide sprite draws columns 0, 2,
  // 4 and 6 (four pixels) and drops column 8.
  for (int r = 0; r + 1 < h; r += 2) {
    for (int c = 0; c + 1 < w; c += 2) {
      const std::uint16_t px = pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)];
      // A zero high byte marks a transparent pixel. The low byte is the palette index, and an
      // index past the palette's end draws kMissingPaletteColour.
      if ((px & 0xFF00u) == 0) continue;
      const std::size_t index = px & 0xFFu;
      put_pixel(frame, left + c / 2, top + r / 2, index < palette.size() ? palette[index] : kMissingPaletteColour);
    }
  }
}

void draw_bar(FrameBuffer& frame, int cursor_x, int baseline) {
  // Covers from 7 rows above the baseline to 1 row below it, clamped to the frame.
  for (int y = std::max(baseline - 7, 0); y < std::min(baseline + 2, frame.height); ++y) {
    for (int x = std::max(cursor_x, 0); x < std::min(cursor_x + 3, frame.width); ++x) put_pixel(frame, x, y, kMenuHighlight);
  }
}

void draw_right(FrameBuffer& frame, const SpriteFont& font, int right, int baseline, const std::string& text, formats::Rgb c) {
  draw_sprite_text_rgb(frame, font, right - sprite_text_width(font, text), baseline, text, c);
}

}  // namespace

void draw_menu_overlay(FrameBuffer& frame, const Menu& menu, const SpriteFont& font, bool dim, bool contents,
                       const formats::Sprite* marker, const std::vector<formats::Rgb>* palette) {
  const MenuBoxLayout box = menu_box_layout(menu, frame.width, frame.height);
  if (dim) dim_frame(frame);
  blend_rect(frame, ViewRect{box.x, box.y, box.w, box.h}, kMenuBoxFill, kMenuBoxAlpha);
  const std::vector<std::string> notice_text = notice_lines(menu.notice(), notice_line_chars(frame.width));
  // The notice rectangle is sized from the wrapped line count. It is worked out even for an empty
  // notice, whose box is then not blended.
  const ViewRect notice = menu_notice_rect(box, frame.width, frame.height, static_cast<int>(notice_text.size()));
  if (!menu.notice().empty()) blend_rect(frame, notice, kMenuBoxFill, kMenuBoxAlpha);
  if (!contents) return;
  for (std::size_t i = 0; i < notice_text.size(); ++i) {
    const std::string& line = notice_text[i];
    draw_sprite_text_rgb(frame, font, notice.x + (notice.w - sprite_text_width(font, line)) / 2,
                         notice.y + kNoticeBaseline + static_cast<int>(i) * kNoticeLineStep, line, kMenuValue);
  }
  const std::vector<MenuRow> rows = menu.rows();
  const int cursor = menu.cursor();
  // The cursor goes down before the title and rows so their text lands on top of it; a cursor
  // outside the rows draws nothing.
  if (cursor >= 0 && static_cast<std::size_t>(cursor) < rows.size()) {
    const int baseline = box.first_row_y + cursor * box.row_h;
    if (marker != nullptr && palette != nullptr && palette->size() >= kMarkerPaletteMin) {
      // The marker sits 16 pixels left of the labels and 8 pixels above the row's baseline.
      draw_marker(frame, *marker, *palette, box.label_x - 16, baseline - 8);
    } else {
      draw_bar(frame, box.cursor_x, baseline);
    }
  }
  const std::string title = menu.title();
  draw_sprite_text_rgb(frame, font, box.x + (box.w - sprite_text_width(font, title)) / 2, box.title_y, title, kMenuTitle);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    const bool cursor_row = static_cast<int>(i) == cursor;
    const int baseline = box.first_row_y + static_cast<int>(i) * box.row_h;
    draw_sprite_text_rgb(frame, font, box.label_x, baseline, row.label, cursor_row ? kMenuLabelChosen : kMenuLabel);
    // A row with a second value is a two-slot row. The first slot, blank when absent, is
    // right-aligned at slot0_right and the second at value_right, each coloured by its slot index.
    if (row.second) {
      const std::string first = row.value.value_or("");
      draw_right(frame, font, box.slot0_right, baseline, first, menu_slot_colour(row, cursor_row, 0, first));
      draw_right(frame, font, box.value_right, baseline, *row.second, menu_slot_colour(row, cursor_row, 1, *row.second));
    } else if (row.value) {
      draw_right(frame, font, box.value_right, baseline, *row.value, menu_value_colour(row));
    }
  }
}

}  // namespace vardoke::presentation
