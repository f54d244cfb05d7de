#pragma once
// The power-up cheat picker drawn over a paused-looking level: in the level's sprite font over a
// darkened box of the native frame, or in the TrueType face over a translucent box of the HD overlay.
#include "presentation/menu/cheat_picker.h"
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {

// Onto a native 320x200 frame; nothing without a font.
void draw_cheat_picker(FrameBuffer& frame, const SpriteFont& font, const CheatPicker& picker);

// Onto an overlay canvas at the text's current pixel size.
void draw_cheat_picker_hd(const Canvas& canvas, HdText& text, const CheatPicker& picker);

}  // namespace vardoke::presentation
