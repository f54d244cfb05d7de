#pragma once
// A menu with its confirm dialog, as the presenters draw them: the dialog when it is open, else the
// menu. The pauses dim the game behind it; the title menu leaves its picture bright.
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/display/pause_menu_view.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/menu.h"
#include "presentation/render/sprite_text.h"

namespace vardoke::presentation {

class MenuView : public PauseMenuView {
 public:
  // Everything is borrowed and must outlive the view. The marker (the menu cursor sprite) and its
  // palette may be null: the cursor is then a bar.
  MenuView(const Menu& menu, const ConfirmDialog& dialog, const SpriteFont& font, bool dim,
           const formats::Sprite* marker = nullptr, const std::vector<formats::Rgb>* palette = nullptr);

  bool has_items() const override;
  bool confirm_open() const override;
  void draw_native(FrameBuffer& picture, bool with_texts) override;
  void draw_hd(const Canvas& canvas, HdText& text, const ViewRect& viewport) override;

  // Seconds on the clock of the main title's colouring; the owner advances it (0 for still shots).
  float seconds = 0;

 private:
  const Menu& menu_;
  const ConfirmDialog& dialog_;
  const SpriteFont& font_;
  bool dim_;
  const formats::Sprite* marker_;
  const std::vector<formats::Rgb>* palette_;
};

}  // namespace vardoke::presentation
