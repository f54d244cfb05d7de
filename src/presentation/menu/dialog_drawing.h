#pragma once
// The confirm dialog drawn over a frame: "Apply changes?" with its change lines and note, or a yes/no
// question. Native into the 320x200 picture with the sprite font (box, dimming, button highlight and,
// without an HD font, the texts); HD at output resolution for the texts alone.
#include <string>
#include <vector>

#include "presentation/menu/confirm_dialog.h"
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/sprite_text.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

// More changes than this and the list ends in "... and N more", so the buttons stay on the frame.
inline constexpr std::size_t kDialogMaxLines = 12;

// "Upscaler:  OmniScale -> MMPX".
std::string change_line(const StagedChange& change);
// The lines the dialog shows for its changes: every change line, or the first 11 and "... and N more".
std::vector<std::string> dialog_lines(const ConfirmDialog& dialog);
// 8 pixels a character of the longest line plus 24, kept within 240..304.
int dialog_width(const ConfirmDialog& dialog);

void draw_confirm_dialog(FrameBuffer& frame, const ConfirmDialog& dialog, const SpriteFont& font, bool dim, bool contents);
void draw_confirm_dialog_hd(const Canvas& canvas, HdText& text, const ConfirmDialog& dialog, ViewRect content);

}  // namespace vardoke::presentation
