/*
 * Lays out and draws the confirm dialog. layout_for computes every box, line, note and button
 * position in native pixels from the lines and width. The native painter uses those positions
 * directly. The HD painter maps the same native layout into the content rectangle, so its texts
 * land on the box the native pass drew. dialog_lines and dialog_width are shared by layout and
 * drawing, so the box always fits the lines actually shown.
 */
#include "presentation/menu/dialog_drawing.h"

#include <algorithm>

#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"

namespace vardoke::presentation {
namespace {

constexpr int kCharWidth = 8;
constexpr int kMinWidth = 240;
constexpr int kMaxWidth = 304;
constexpr int kButtonWidth = 80;
constexpr int kButtonPitch = 88;   // left edge to left edge
constexpr int kButtonsWidth = 168;  // both buttons and the gap between them
constexpr int kButtonHeight = 12;

// The box and button positions in native pixels of a width x height frame.
struct DialogLayout {
  std::vector<std::string> lines;
  // Top-left corner and size of the box, in native pixels.
  int x = 0, y = 0, w = 0, h = 0;
  int button_x = 0;  // left button's left edge; the right one is kButtonPitch further
  int button_y = 0;  // top of the button row
  int note_y = 0;    // note baseline
};

DialogLayout layout_for(const ConfirmDialog& dialog, int width, int height) {
  DialogLayout d;
  d.lines = dialog_lines(dialog);
  const int n = static_cast<int>(d.lines.size());
  const bool has_note = !dialog.note.empty();
  d.w = dialog_width(dialog);
  // Title at y+17 and lines from y+33, 11 pixels apart. A note adds 16 rows. For example, 3 lines
  // with a note give 33+64 = 97 pixels, and without one 81. Either way 10 pixels remain below the
  // buttons.
  d.h = 11 * n + (has_note ? 64 : 48);
  d.x = (width - d.w) / 2;
  d.y = (height - d.h) / 2;
  // Centres the two-button row: a 240-wide box gives button_x = x+36, and the right button runs
  // from x+124 to x+204.
  d.button_x = d.x + (d.w - kButtonsWidth) / 2;
  d.button_y = d.y + 11 * n + (has_note ? 42 : 26);
  // The note sits one line pitch below the last change line's baseline, at y+33+11n.
  d.note_y = d.y + 33 + 11 * n;
  return d;
}

const char* left_button(const ConfirmDialog& dialog) { return dialog.question ? "No" : "Apply"; }
const char* right_button(const ConfirmDialog& dialog) { return dialog.question ? "Yes" : "Discard"; }

}  // namespace

std::string change_line(const StagedChange& change) { return change.label + ":  " + change.from + " -> " + change.to; }

std::vector<std::string> dialog_lines(const ConfirmDialog& dialog) {
  std::vector<std::string> lines;
  const std::size_t n = dialog.changes.size();
  // For example, 15 changes show 11 rows plus "... and 4 more", so the list never exceeds
  // kDialogMaxLines rows.
  const std::size_t shown = n > kDialogMaxLines ? kDialogMaxLines - 1 : n;
  for (std::size_t i = 0; i < shown; ++i) lines.push_back(change_line(dialog.changes[i]));
  if (shown < n) lines.push_back("... and " + std::to_string(n - shown) + " more");
  return lines;
}

int dialog_width(const ConfirmDialog& dialog) {
  // The note is centred in the box, so it counts as a line too: a note wider than the changes would
  // otherwise run over the box's edges.
  std::size_t longest = dialog.note.size();
  for (const std::string& line : dialog_lines(dialog)) longest = std::max(longest, line.size());
  if (longest == 0) return kMinWidth;
  // The character count is capped before multiplying so the product stays small. A 30-character
  // line gives 264, 20 characters give 184 and are raised to 240, and 40 characters give 344 and
  // are cut to 304.
  const std::size_t wanted = std::min<std::size_t>(longest, kMaxWidth) * kCharWidth + 24;
  return static_cast<int>(std::clamp<std::size_t>(wanted, kMinWidth, kMaxWidth));
}

void draw_confirm_dialog(FrameBuffer& frame, const ConfirmDialog& dialog, const SpriteFont& font, bool dim, bool contents) {
  const DialogLayout d = layout_for(dialog, frame.width, frame.height);
  if (dim) dim_frame(frame);
  blend_rect(frame, ViewRect{d.x, d.y, d.w, d.h}, kMenuBoxFill, kMenuBoxAlpha);
  // The box, dimming and highlight are drawn even without contents, so the HD pass only has to add
  // the texts over them.
  const int chosen_x = dialog.left_selected ? d.button_x : d.button_x + kButtonPitch;
  blend_rect(frame, ViewRect{chosen_x, d.button_y, kButtonWidth, kButtonHeight}, kMenuHighlight, kButtonHighlightAlpha);
  if (!contents) return;
  const auto centred = [&](int left, int width, int baseline, const std::string& s, formats::Rgb c) {
    draw_sprite_text_rgb(frame, font, left + (width - sprite_text_width(font, s)) / 2, baseline, s, c);
  };
  centred(d.x, d.w, d.y + 17, dialog.title, kMenuTitle);
  for (std::size_t j = 0; j < d.lines.size(); ++j) {
    draw_sprite_text_rgb(frame, font, d.x + 12, d.y + 33 + 11 * static_cast<int>(j), d.lines[j], kMenuLabel);
  }
  if (!dialog.note.empty()) centred(d.x, d.w, d.note_y, dialog.note, kMenuValueDim);
  const int baseline = d.button_y + 9;
  // The chosen button's label takes the chosen colour and the other takes the plain label colour.
  centred(d.button_x, kButtonWidth, baseline, left_button(dialog), dialog.left_selected ? kMenuLabelChosen : kMenuLabel);
  centred(d.button_x + kButtonPitch, kButtonWidth, baseline, right_button(dialog),
          dialog.left_selected ? kMenuLabel : kMenuLabelChosen);
}

void draw_confirm_dialog_hd(const Canvas& canvas, HdText& text, const ConfirmDialog& dialog, ViewRect content) {
  // Draws nothing when the canvas has no pixel buffer, no area, or a buffer smaller than width
  // times height RGBA bytes.
  if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
  if (canvas.pixels->size() < static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 4u) return;
  const NativeToContent map(canvas, content);
  // The layout is always computed for the native frame size, whatever the canvas size, and then
  // converted through map.
  const DialogLayout d = layout_for(dialog, kNativeWidth, kNativeHeight);
  const ScopedTextSize sized(text, canvas, map.rect.w);
  const auto centred = [&](int native_left, int native_width, int native_baseline, const std::string& s, formats::Rgb c) {
    const int left = map.x(native_left);
    // Centres by the HD text's own width in output pixels against the mapped native width, not by
    // sprite font widths.
    text.draw_text(canvas, left + (map.w(native_width) - text.text_width(s)) / 2, map.y(native_baseline), s, c);
  };
  centred(d.x, d.w, d.y + 17, dialog.title, kMenuTitle);
  for (std::size_t j = 0; j < d.lines.size(); ++j) {
    // Change lines stay left-aligned 12 native pixels inside the box, as in the native painter.
    text.draw_text(canvas, map.x(d.x + 12), map.y(d.y + 33 + 11 * static_cast<int>(j)), d.lines[j], kMenuLabel);
  }
  if (!dialog.note.empty()) centred(d.x, d.w, d.note_y, dialog.note, kMenuValueDim);
  const int baseline = d.button_y + 9;
  centred(d.button_x, kButtonWidth, baseline, left_button(dialog), dialog.left_selected ? kMenuLabelChosen : kMenuLabel);
  centred(d.button_x + kButtonPitch, kButtonWidth, baseline, right_button(dialog),
          dialog.left_selected ? kMenuLabel : kMenuLabelChosen);
}

}  // namespace vardoke::presentation
