/*
 * Turns a MenuOwner's state and a MenuModel into plain text on a stdio stream. print_menu_state
 * reads the owner's menu, dialog and start/quit flags through its accessors. dump_menu_model walks
 * every screen of a model and hands each item to print_item, which builds one line from the item's
 * non-empty fields, with joined gluing its lists. Nothing is kept between calls.
 */
#include "menu_print.h"

#include <string>

#include "presentation/menu/dialog_drawing.h"

namespace vardoke::tools {
namespace {

// The separator goes only between parts: {"a","b","c"} with "," gives "a,b,c", and an empty list
// gives an empty string. The test is whether out is still empty, so after an empty first part the
// next part gets no separator: {"","b"} gives "b".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Each optional field is appended only when it is non-empty, so lines vary in width. The range
// suffix is added only for the "slider" kind, as min..max/step; each value is cast to long long
// first, so min 0, max 100, step 5 prints range=0..100/5.
void print_item(std::FILE* out, const presentation::MenuItem& item) {
  std::string line = "  " + item.id + " " + item.kind + " \"" + item.label + "\"";
  if (!item.key.empty()) line += " key=" + item.key;
  if (!item.target.empty()) line += " target=" + item.target;
  if (!item.action.empty()) line += " action=" + item.action;
  if (!item.note.empty()) line += " note=\"" + item.note + "\"";
  if (!item.choices.empty()) line += " choices=" + joined(item.choices, ",");
  if (!item.choice_labels.empty()) line += " labels=\"" + joined(item.choice_labels, "|") + "\"";
  if (item.kind == "slider") {
    line += " range=" + std::to_string(static_cast<long long>(item.min)) + ".." +
            std::to_string(static_cast<long long>(item.max)) + "/" + std::to_string(static_cast<long long>(item.step));
  }
  std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

void print_menu_state(std::FILE* out, const MenuOwner& owner) {
  const presentation::Menu& menu = owner.menu();
  std::fprintf(out, "screen: %s\n", menu.current_screen().c_str());
  if (menu.is_open()) {
    // Rows are listed only while the menu is open. The cursor is compared with each row's index,
    // so a cursor outside the rows marks no row.
    const std::vector<presentation::MenuRow> rows = menu.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const presentation::MenuRow& row = rows[i];
      std::string line = (static_cast<int>(i) == menu.cursor() ? "> " : "  ") + row.label;
      if (row.value) line += " = " + *row.value;
      if (row.second) line += " / " + *row.second;
      std::fprintf(out, "%s\n", line.c_str());
    }
  }
  const presentation::ConfirmDialog& dialog = owner.dialog();
  if (dialog.open) {
    std::fprintf(out, "dialog: %s\n", dialog.title.c_str());
    for (const std::string& line : presentation::dialog_lines(dialog)) std::fprintf(out, "%s\n", line.c_str());
    if (!dialog.note.empty()) std::fprintf(out, "note: %s\n", dialog.note.c_str());
    // The button's name depends on the dialog kind: a question has No on the left and Yes on the
    // right, any other dialog has Apply on the left and Discard on the right, and left_selected
    // picks the side.
    const char* chosen = dialog.question ? (dialog.left_selected ? "No" : "Yes") : (dialog.left_selected ? "Apply" : "Discard");
    std::fprintf(out, "button: %s\n", chosen);
  }
  // Each of these lines is printed only when its flag is set, and both can appear.
  if (owner.start_requested()) std::fprintf(out, "start: level %d\n", owner.start_level());
  if (owner.quit_requested()) std::fprintf(out, "quit\n");
}

void dump_menu_model(std::FILE* out, const presentation::MenuModel& model) {
  for (const auto& [id, screen] : model.screens) {
    std::fprintf(out, "screen %s %zu\n", id.c_str(), screen.items.size());
    for (const presentation::MenuItem& item : screen.items) print_item(out, item);
  }
}

}  // namespace vardoke::tools
