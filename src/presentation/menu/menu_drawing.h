#pragma once
// An open menu drawn over a frame. Native: into the 320x200 picture with the game's sprite font.
// HD: at output resolution with the TrueType text, inside the rectangle where the native picture lies.
// In enhanced mode with the font loaded an owner first draws the native form without contents (dim,
// box), upscales the picture, then draws the HD form (title, rows, cursor); otherwise only the native
// form runs, with its texts.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/menu/menu.h"
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/sprite_text.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

// Native pixels. `row_h` is always 11.
struct MenuBoxLayout {
  int x = 0, y = 0, w = 0, h = 0;
  int title_y = 0;      // title baseline
  int first_row_y = 0;  // first row baseline
  int row_h = 11;
  int label_x = 0;
  int value_right = 0;  // right edge of values and of a binding row's second slot
  int slot0_right = 0;  // right edge of a binding row's first slot
  int cursor_x = 0;
  friend bool operator==(const MenuBoxLayout&, const MenuBoxLayout&) = default;
};

// Each of R, G, B becomes (alpha * colour + (255 - alpha) * old) / 255 inside the rectangle (clipped
// to the frame); A becomes 255.
void blend_rect(FrameBuffer& frame, ViewRect rect, formats::Rgb colour, std::uint8_t alpha);
// The whole frame darkened towards a cold blue, so that a paused game stays visible behind the box.
void dim_frame(FrameBuffer& frame);

// The box for the menu's rows in a frame of width x height, estimating 8 pixels a character.
MenuBoxLayout menu_box_layout(const Menu& menu, int width, int height);

// The strip under the box that holds the menu's notice (native pixels, the whole frame's width less
// a margin) in `lines` lines, kept inside the frame; line i's baseline is
// `y + kNoticeBaseline + i * kNoticeLineStep`.
inline constexpr int kNoticeHeight = 13;
inline constexpr int kNoticeBaseline = 10;
inline constexpr int kNoticeLineStep = 11;
inline constexpr int kNoticeMaxLines = 3;
ViewRect menu_notice_rect(const MenuBoxLayout& box, int width, int height, int lines = 1);
// The notice cut to what fits `max_chars` characters, ending in "..." when it was cut.
std::string fitted_notice(const std::string& notice, int max_chars);
// The notice in lines of at most `max_chars` characters, broken at blanks (a word longer than a line
// is cut, never inside a UTF-8 letter), so that the whole reason reads; at most kNoticeMaxLines
// lines, the last ending in "..." only when even they cannot hold it. One line when it fits one.
std::vector<std::string> notice_lines(const std::string& notice, int max_chars);
// How many characters of the widest sprite-font letter a notice line holds in a frame `width` wide.
int notice_line_chars(int width);

// The colour of a binding row's slot text: highlighted when it is the selected slot of the cursor row,
// dim when it shows "---"; and of any other row's value: dim on readouts and on "Back".
formats::Rgb menu_slot_colour(const MenuRow& row, bool cursor_row, int slot, const std::string& text);
formats::Rgb menu_value_colour(const MenuRow& row);

// The marker is a sprite of the level's sheet drawn at half size as the cursor (palette of at least
// 16 colours needed); without it the cursor is a 3x9 bar. The menu's notice, when it has one, is one
// line on a strip under the box.
void draw_menu_overlay(FrameBuffer& frame, const Menu& menu, const SpriteFont& font, bool dim, bool contents,
                       const formats::Sprite* marker = nullptr, const std::vector<formats::Rgb>* palette = nullptr);

// Title, rows, values and the bone cursor at output resolution. `content` is where the 320x200
// picture lies on the canvas (a width or height of 0 or less means the whole canvas that way);
// `seconds` drives the main title's colouring.
void draw_menu_hd(const Canvas& canvas, HdText& text, const Menu& menu, float seconds, ViewRect content);

// Maps native 320x200 coordinates into a content rectangle of a canvas.
struct NativeToContent {
  ViewRect rect;  // the content rectangle, made whole
  NativeToContent(const Canvas& canvas, ViewRect content);
  int x(int u) const;
  int y(int v) const;
  int w(int u) const;  // a native width
};

// Scales the text size with the content width for the painter's lifetime and restores it after.
class ScopedTextSize {
 public:
  ScopedTextSize(HdText& text, const Canvas& canvas, int content_width);
  ~ScopedTextSize();
  ScopedTextSize(const ScopedTextSize&) = delete;
  ScopedTextSize& operator=(const ScopedTextSize&) = delete;
  int menu_size() const { return menu_size_; }

 private:
  HdText& text_;
  int saved_;
  int menu_size_;
};

}  // namespace vardoke::presentation
