#pragma once
// The small dialog over a menu: a list of changes to apply ("Apply changes?") or a yes/no question
// ("Exit game?"). The settings flow or the owner opens it, the key routing answers it, the menu
// painters draw it.
#include <functional>
#include <string>
#include <vector>

#include "presentation/menu/settings_session.h"

namespace vardoke::presentation {

class ConfirmDialog {
 public:
  bool open = false;
  bool left_selected = true;  // "Apply" for a change list, "No" for a question
  bool question = false;
  std::function<void()> on_yes;
  std::string title;
  std::string note;  // may be empty
  std::vector<StagedChange> changes;  // each drawn as label, ":  ", from, " -> ", to

  // A change list with Apply highlighted.
  void open_changes(const std::string& title, const std::vector<StagedChange>& rows, const std::string& note);
  // A question with the safe answer, No, highlighted.
  void ask(const std::string& title, std::function<void()> on_yes);
  // Hides it; the title, note and rows stay until the next open.
  void close();
};

}  // namespace vardoke::presentation
