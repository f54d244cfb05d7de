#pragma once
// The pause menu and its confirm dialog as the frame presenter shows them. The menus implement it;
// the presenter only asks what is open and where to draw.
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

class PauseMenuView {
 public:
  virtual ~PauseMenuView() = default;
  virtual bool has_items() const = 0;
  virtual bool confirm_open() const = 0;
  // Into the native picture, the background tinted; texts too when `with_texts` (no HD font).
  virtual void draw_native(FrameBuffer& picture, bool with_texts) = 0;
  // The menu or the open dialog at output resolution within the picture's viewport.
  virtual void draw_hd(const Canvas& canvas, HdText& text, const ViewRect& viewport) = 0;
};

}  // namespace vardoke::presentation
