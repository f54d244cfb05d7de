/*
 * Draws the HD form of an open menu onto an RGBA canvas at output resolution. draw_menu_hd checks
 * the canvas, maps the native layout's coordinates through NativeToContent and holds the scaled
 * text size for the whole call. It then draws the title, the notice lines and each row's label,
 * values and cursor. The layout is computed at the native 320x200 size, so the texts land where
 * the native painter drew the box and strip. Only the main title gets the outline and banner
 * effect; the cursor is a bone shaded from distances to its shape.
 */
#include <algorithm>
#include <cmath>

#include "presentation/menu/banner_fx.h"
#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"

namespace vardoke::presentation {
namespace {

// The main screen's title is the game's own name, drawn larger with an outline and the banner effect.
constexpr const char* kMainTitle = "VARDOKE";

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// Distance from (px, py) to the horizontal segment from (xa, y) to (xb, y).
float segment_distance(float px, float py, float xa, float xb, float y) {
  return distance(px, py, std::clamp(px, xa, xb), y);
}

// An anti-aliased bone lying left of the label: a shaft with two round knobs at each end, a light
// vertical gradient inside and a dark outline. `label_x` and `baseline` are output pixels.
void draw_bone_cursor(const Canvas& canvas, int label_x, int baseline, int size) {
  // Every measure follows from the text size. With size 20: k = 14.4, the shaft's centre line yc =
  // baseline - 8.4, its right end b = label_x - 9, its left end a = b - 27.36, the knob radius rk
  // = 4.32, the shaft's half-thickness rs = 2.88 and the outline width ot = 1.67.
  const float s = static_cast<float>(size);
  const float k = 0.72f * s;
  const float yc = static_cast<float>(baseline) - 0.42f * s;
  const float b = static_cast<float>(label_x) - 0.45f * s;
  const float a = b - 1.9f * k;
  const float rk = 0.3f * k;
  const float xa = a + rk;
  const float xb = b - rk;
  const float rs = 0.2f * k;
  const float ot = std::max(s / 12.0f, 1.2f);
  // Only a box around the bone with a 2-pixel margin is visited, clamped to the canvas, so a
  // cursor near an edge is cut rather than written out of bounds.
  const int row0 = std::max(static_cast<int>(yc - k - 2), 0);
  const int row1 = std::min(static_cast<int>(yc + k + 2), canvas.height - 1);
  const int col0 = std::max(static_cast<int>(a - rk - 2), 0);
  const int col1 = std::min(static_cast<int>(b + rk + 2), canvas.width - 1);
  std::vector<std::uint8_t>& px = *canvas.pixels;
  for (int row = row0; row <= row1; ++row) {
    for (int col = col0; col <= col1; ++col) {
      const float cx = static_cast<float>(col) + 0.5f;
      const float cy = static_cast<float>(row) + 0.5f;
      // d is the signed distance to the bone: the shaft is a capsule of radius rs around the
      // segment, and each end has two knobs of radius rk centred at yc ± rs. The smallest distance
      // wins, and d is negative inside.
      float d = segment_distance(cx, cy, xa, xb, yc) - rs;
      for (const float ex : {xa, xb}) {
        for (const float ey : {yc - rs, yc + rs}) d = std::min(d, distance(cx, cy, ex, ey) - rk);
      }
      // Pixels beyond the outline and its 0.8-pixel fade are left untouched.
      if (d > ot + 0.8f) continue;
      // fill falls from 1 at the shape's edge to 0 at 0.8 pixels outside it, which anti-aliases
      // the light body. edge fades the dark ring out between ot - 0.8 and ot.
      const float fill = clamp01(1.0f - d / 0.8f);
      const float edge = clamp01((ot - d) / 0.8f);
      float alpha = 0;
      float colour[3] = {};
      if (fill > 0) {
        // g is 0 above yc - k/2 and 1 below yc + k/2, so red and green run from 232 down to 172
        // and blue from 236 down to 178.
        const float g = clamp01((static_cast<float>(row) - (yc - 0.5f * k)) / k);
        colour[0] = std::trunc(232.0f - 60.0f * g);
        colour[1] = std::trunc(232.0f - 60.0f * g);
        colour[2] = std::trunc(236.0f - 58.0f * g);
        alpha = fill;
      } else {
        colour[0] = 16;
        colour[1] = 18;
        colour[2] = 24;
        alpha = 0.9f * edge;
      }
      if (alpha <= 0) continue;
      // Row-major RGBA, four bytes a pixel; the colour is blended over what is there and alpha is
      // forced to 255.
      std::uint8_t* p = px.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(canvas.width) + static_cast<std::size_t>(col)) * 4u;
      for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(static_cast<float>(p[i]) * (1.0f - alpha) + colour[i] * alpha);
      p[3] = 255;
    }
  }
}

// Any title other than the main one is centred in the content rectangle at the current menu size
// in the title colour.
void draw_title(const Canvas& canvas, HdText& text, const std::string& title, const NativeToContent& map, int title_y,
                int menu_size, float seconds) {
  const int y0 = map.y(title_y);
  if (title != kMainTitle) {
    text.draw_text(canvas, map.rect.x + (map.rect.w - text.text_width(title)) / 2, y0, title, kMenuTitle);
    return;
  }
  // The main title is 1.7 times the menu size. With a menu size of 20 the title is 34, and the
  // outline offset t = max(2, 34 / 9) = 3. The eight shifted copies drawn in the outline colour
  // make a 3-pixel border.
  const int size = std::max(1, menu_size * 17 / 10);
  text.set_pixel_size(size);
  const int t = std::max(2, size / 9);
  const int x0 = map.rect.x + (map.rect.w - text.text_width(title)) / 2;
  for (const int v : {-t, 0, t}) {
    for (const int u : {-t, 0, t}) {
      if (u != 0 || v != 0) text.draw_text(canvas, x0 + u, y0 + v, title, kMenuTitleOutline);
    }
  }
  const TextFx fx = banner_fx_params("caveman", seconds);
  // Drawn twice a pixel apart: the effect's thin strokes get some weight at this size.
  text.draw_text_fx(canvas, x0, y0, title, fx);
  text.draw_text_fx(canvas, x0 + 1, y0, title, fx);
  // The menu size is set back at once, because the notice and the rows drawn next in draw_menu_hd
  // measure their widths at that size.
  text.set_pixel_size(menu_size);
}

}  // namespace

// Nothing is drawn for a null pixel buffer, a width or height of 0 or less, or a buffer too small
// for width * height RGBA pixels.
void draw_menu_hd(const Canvas& canvas, HdText& text, const Menu& menu, float seconds, ViewRect content) {
  if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
  if (canvas.pixels->size() < static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 4u) return;
  const NativeToContent map(canvas, content);
  // The layout is computed at native size, not canvas size; every position is mapped through
  // `map`.
  const MenuBoxLayout box = menu_box_layout(menu, kNativeWidth, kNativeHeight);
  // The text size chosen here is restored when draw_menu_hd returns, whatever ran in between.
  const ScopedTextSize sized(text, canvas, map.rect.w);
  draw_title(canvas, text, menu.title(), map, box.title_y, sized.menu_size(), seconds);
  if (!menu.notice().empty()) {
    // The lines of the native strip, so that the texts fill the strip the native painter drew.
    const std::vector<std::string> lines = notice_lines(menu.notice(), notice_line_chars(kNativeWidth));
    // The strip grows with the number of lines, matching the strip the native painter drew for the
    // same notice.
    const ViewRect strip = menu_notice_rect(box, kNativeWidth, kNativeHeight, static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      // A line wider in this face than the strip loses a character at a time until it fits.
      for (int chars = static_cast<int>(line.size()); chars > 3 && text.text_width(line) > map.w(strip.w - 8); --chars) {
        // Each try cuts the original line, not the last cut, and the loop stops at 3 characters,
        // so a very narrow face may still overflow.
        line = fitted_notice(lines[i], chars - 1);
      }
      // Lines are centred on the whole content width, not on the strip's own x.
      text.draw_text(canvas, map.rect.x + (map.rect.w - text.text_width(line)) / 2,
                     map.y(strip.y + kNoticeBaseline + static_cast<int>(i) * kNoticeLineStep), line, kMenuValue);
    }
  }
  const std::vector<MenuRow> rows = menu.rows();
  const int cursor = menu.cursor();
  const int label_x = map.x(box.label_x);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    const bool cursor_row = static_cast<int>(i) == cursor;
    // Row i's baseline is first_row_y + i * 11 native pixels, so the rows keep the native spacing
    // after scaling.
    const int baseline = map.y(box.first_row_y + static_cast<int>(i) * box.row_h);
    if (cursor_row) draw_bone_cursor(canvas, label_x, baseline, sized.menu_size());
    text.draw_text(canvas, label_x, baseline, row.label, cursor_row ? kMenuLabelChosen : kMenuLabel);
    const auto right = [&](int native_right, const std::string& value, formats::Rgb c) {
      text.draw_text(canvas, map.x(native_right) - text.text_width(value), baseline, value, c);
    };
    // A binding row shows two slots: the first is right-aligned at slot0_right, and a missing
    // first value draws as empty text.
    if (row.second) {
      const std::string first = row.value.value_or("");
      right(box.slot0_right, first, menu_slot_colour(row, cursor_row, 0, first));
      right(box.value_right, *row.second, menu_slot_colour(row, cursor_row, 1, *row.second));
    } else if (row.value) {
      right(box.value_right, *row.value, menu_value_colour(row));
    }
  }
}

}  // namespace vardoke::presentation
