/*
 * Opens the dialog as either a change list or a question, and closes it. Each open resets the
 * highlight to the left button and sets the mode.
 */
#include "presentation/menu/confirm_dialog.h"

#include <utility>

namespace vardoke::presentation {

void ConfirmDialog::open_changes(const std::string& dialog_title, const std::vector<StagedChange>& rows,
                                 const std::string& dialog_note) {
  title = dialog_title;
  changes = rows;
  note = dialog_note;
  open = true;
  left_selected = true;
  question = false;
  // A change list has no callback, so a question's earlier callback cannot fire from it.
  on_yes = nullptr;
}

void ConfirmDialog::ask(const std::string& dialog_title, std::function<void()> yes) {
  title = dialog_title;
  changes.clear();
  note.clear();
  open = true;
  left_selected = true;
  question = true;
  on_yes = std::move(yes);
}

void ConfirmDialog::close() {
  open = false;
  on_yes = nullptr;
}

}  // namespace vardoke::presentation
