/*
 * Lays out and paints the menu's box over a frame. It blends and dims pixels, sizes the box from
 * the menu's rows using an 8-pixel character estimate, places and wraps the notice under the box,
 * picks row colours, and maps native 320x200 coordinates and the font size onto the content
 * rectangle of a scaled canvas. Text widths are counted in bytes, so each byte of a UTF-8 letter
 * counts as a character.
 */
#include <algorithm>
#include <string_view>

#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"

namespace vardoke::presentation {
namespace {

constexpr int kCharWidth = 8;  // the layout's estimate of a sprite-font character
constexpr int kMinBoxWidth = 212;
constexpr int kMinSlotWidth = 80;

int chars(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

void blend_rect(FrameBuffer& frame, ViewRect rect, formats::Rgb colour, std::uint8_t alpha) {
  // Clipping to the frame is done in 64 bits, so x + w cannot overflow for a huge or far
  // off-screen rectangle.
  const std::int64_t x0 = std::max<std::int64_t>(rect.x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(rect.y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{rect.x} + rect.w, frame.width);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{rect.y} + rect.h, frame.height);
  const int a = alpha;
  const int keep = 255 - a;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                           static_cast<std::size_t>(x0)) * 4u;
    for (std::int64_t x = x0; x < x1; ++x, p += 4) {
      // This is an integer blend: alpha 255 gives the colour and 0 keeps the pixel. For example,
      // alpha 128 with colour 255 over a black pixel gives 128. The pixel is left fully opaque.
      p[0] = static_cast<std::uint8_t>((a * colour.r + keep * p[0]) / 255);
      p[1] = static_cast<std::uint8_t>((a * colour.g + keep * p[1]) / 255);
      p[2] = static_cast<std::uint8_t>((a * colour.b + keep * p[2]) / 255);
      p[3] = 255;
    }
  }
}

void dim_frame(FrameBuffer& frame) {
  for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
    std::uint8_t* p = frame.rgba.data() + i;
    // Each channel keeps 7/17 of itself and gains a blue-leaning tint. White becomes 109, 111, 114
    // and black becomes 4, 6, 9.
    p[0] = static_cast<std::uint8_t>((7 * p[0] + 80) / 17);
    p[1] = static_cast<std::uint8_t>((7 * p[1] + 110) / 17);
    p[2] = static_cast<std::uint8_t>((7 * p[2] + 160) / 17);
    p[3] = 255;
  }
}

MenuBoxLayout menu_box_layout(const Menu& menu, int width, int height) {
  const std::vector<MenuRow> rows = menu.rows();
  int slot_w = 0;
  for (const MenuRow& row : rows) {
    // The second slot is as wide as the widest second value, and at least 80 pixels.
    if (row.second) slot_w = std::max(slot_w, std::max(kMinSlotWidth, kCharWidth * chars(*row.second)));
  }
  int need = 0;
  for (const MenuRow& row : rows) {
    // For example, label "Music" with value "80" needs 8 × 7 + 50 = 106 pixels. A four-letter
    // label with no value needs 32 + 34 = 66.
    int n = row.value ? kCharWidth * (chars(row.label) + chars(*row.value)) + 50 : kCharWidth * chars(row.label) + 34;
    if (row.second) n += 16 + slot_w;
    need = std::max(need, n);
  }
  MenuBoxLayout box;
  // The width is at least 212 but never more than the frame width less 8. On a frame narrower than
  // 220 the frame limit wins.
  box.w = std::min(width - 8, std::max(kMinBoxWidth, need));
  // Each row takes 11 pixels, plus 34 for the title and margins, so 5 rows give 89. The box is
  // centred on both axes.
  box.h = 11 * static_cast<int>(rows.size()) + 34;
  box.x = (width - box.w) / 2;
  box.y = (height - box.h) / 2;
  box.title_y = box.y + 17;
  box.first_row_y = box.y + 33;
  box.row_h = 11;
  box.label_x = box.x + 24;
  box.value_right = box.x + box.w - 10;
  // When any row has a second slot, slot 0's right edge moves left by the slot width plus a
  // 16-pixel gap.
  box.slot0_right = slot_w > 0 ? box.value_right - slot_w - 16 : box.value_right;
  box.cursor_x = box.x + 7;
  return box;
}

ViewRect menu_notice_rect(const MenuBoxLayout& box, int width, int height, int lines) {
  // The height grows by one line step for each line after the first, with the line count clamped
  // to 1..kNoticeMaxLines.
  const int h = kNoticeHeight + kNoticeLineStep * (std::clamp(lines, 1, kNoticeMaxLines) - 1);
  ViewRect rect{4, box.y + box.h + 4, std::max(width - 8, 0), h};
  // The notice sits 4 pixels under the box. It is then pushed up to stay on screen, but never
  // above 0.
  rect.y = std::max(0, std::min(rect.y, height - h));
  return rect;
}

// A notice line holds what fits at the width of the sprite font's widest letters.
int notice_line_chars(int width) { return (std::max(width - 8, 0) - 8) / kCharWidth; }

std::string fitted_notice(const std::string& notice, int max_chars) {
  // The length is in bytes, so max_chars counts bytes.
  if (static_cast<int>(notice.size()) <= max_chars) return notice;
  // When there is no room beyond the ellipsis, nothing is shown.
  if (max_chars <= 3) return {};
  std::string cut = notice.substr(0, static_cast<std::size_t>(max_chars - 3));
  // A UTF-8 sequence is not split: its continuation bytes go with it.
  while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0u) == 0x80u) cut.pop_back();
  // The lead byte whose continuations were dropped goes too; an ASCII last byte stays. For
  // example, "abécdef" with max 6 keeps "ab\xC3", drops \xC3 and gives "ab...". A letter that ends
  // exactly at the cut is dropped as well.
  if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0x80u) != 0) cut.pop_back();
  return cut + "...";
}

std::vector<std::string> notice_lines(const std::string& notice, int max_chars) {
  std::vector<std::string> lines;
  // A width of zero or less gives no lines.
  if (max_chars <= 0) return lines;
  const auto limit = static_cast<std::size_t>(max_chars);
  std::string_view rest = notice;
  while (!rest.empty()) {
    // The last allowed line takes all that remains, shortened with "..." by fitted_notice. An
    // empty result, at a width of 3 or less, adds no line.
    if (rest.size() <= limit || lines.size() + 1 == static_cast<std::size_t>(kNoticeMaxLines)) {
      std::string last = fitted_notice(std::string(rest), max_chars);
      if (!last.empty()) lines.push_back(std::move(last));
      break;
    }
    // The line breaks at the last space at or before index limit, and the space is dropped. With
    // limit 10, "hello big world" splits into "hello big" and "world".
    std::size_t cut = rest.rfind(' ', limit);
    std::size_t next = cut + 1;
    // A space only at index 0 counts as no space, so it cannot produce an empty line.
    if (cut == std::string_view::npos || cut == 0) {
      // One word longer than the line: cut it at the limit, keeping a UTF-8 letter whole.
      cut = limit;
      while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0u) == 0x80u) --cut;
      // A run of continuation bytes reaching the start falls back to cutting at the byte limit.
      if (cut == 0) cut = limit;
      next = cut;
    }
    lines.emplace_back(rest.substr(0, cut));
    rest = rest.substr(next);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return lines;
}

formats::Rgb menu_slot_colour(const MenuRow& row, bool cursor_row, int slot, const std::string& text) {
  // The selected slot on the cursor row is highlighted. Otherwise an unbound "---" is shown dim.
  if (cursor_row && row.slot == slot) return kMenuHighlight;
  return text == "---" ? kMenuValueDim : kMenuValue;
}

formats::Rgb menu_value_colour(const MenuRow& row) {
  // Readouts and the row labelled "Back" show their values dim.
  return !row.selectable || row.label == "Back" ? kMenuValueDim : kMenuValue;
}

NativeToContent::NativeToContent(const Canvas& canvas, ViewRect content) : rect(content) {
  // A width or height of zero or less means the whole canvas on that axis.
  if (rect.w <= 0) {
    rect.x = 0;
    rect.w = canvas.width;
  }
  if (rect.h <= 0) {
    rect.y = 0;
    rect.h = canvas.height;
  }
}

// Native coordinates are scaled in 64 bits. With a rectangle at x 0 that is 1280 wide, native x
// 160 maps to 640.
int NativeToContent::x(int u) const { return rect.x + static_cast<int>(std::int64_t{rect.w} * u / kNativeWidth); }
int NativeToContent::y(int v) const { return rect.y + static_cast<int>(std::int64_t{rect.h} * v / kNativeHeight); }
int NativeToContent::w(int u) const { return static_cast<int>(std::int64_t{rect.w} * u / kNativeWidth); }

ScopedTextSize::ScopedTextSize(HdText& text, const Canvas& canvas, int content_width)
    : text_(text), saved_(text.pixel_size), menu_size_(1) {
  // The font was sized for the whole canvas; a narrower picture (widescreen, letterbox) shrinks it.
  if (canvas.width > 0) {
    // For example, a 1920-wide canvas with 1440-wide content and size 24 gives 18. The size is
    // never below 1.
    menu_size_ = std::max(1, static_cast<int>(std::int64_t{content_width} * saved_ / canvas.width));
  }
  text_.set_pixel_size(menu_size_);
}

// The size the text had before is restored when the scope ends, even if drawing exits early.
ScopedTextSize::~ScopedTextSize() { text_.set_pixel_size(saved_); }

}  // namespace vardoke::presentation
