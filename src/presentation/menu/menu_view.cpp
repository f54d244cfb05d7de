/*
 * Implements the pause-menu view for a menu and its confirm dialog, drawing at native resolution
 * or in HD. In both paths an open dialog is drawn instead of the menu. The menu is drawn only when
 * it is open and its current screen has items.
 */
#include "presentation/menu/menu_view.h"

#include "presentation/menu/dialog_drawing.h"
#include "presentation/menu/menu_drawing.h"

namespace vardoke::presentation {

MenuView::MenuView(const Menu& menu, const ConfirmDialog& dialog, const SpriteFont& font, bool dim,
                   const formats::Sprite* marker, const std::vector<formats::Rgb>* palette)
    : menu_(menu), dialog_(dialog), font_(font), dim_(dim), marker_(marker), palette_(palette) {}

bool MenuView::has_items() const { return menu_.is_open() && !menu_.current_items().empty(); }

bool MenuView::confirm_open() const { return dialog_.open; }

void MenuView::draw_native(FrameBuffer& picture, bool with_texts) {
  if (dialog_.open) {
    draw_confirm_dialog(picture, dialog_, font_, dim_, with_texts);
  } else if (has_items()) {
    draw_menu_overlay(picture, menu_, font_, dim_, with_texts, marker_, palette_);
  }
}

void MenuView::draw_hd(const Canvas& canvas, HdText& text, const ViewRect& viewport) {
  if (dialog_.open) {
    draw_confirm_dialog_hd(canvas, text, dialog_, viewport);
  } else if (has_items()) {
    // Only the HD path uses the seconds clock.
    draw_menu_hd(canvas, text, menu_, seconds, viewport);
  }
}

}  // namespace vardoke::presentation
