/*
 * Turns the current screen's items into the rows the menu draws, reading each item's value from
 * the bindings by its key and formatting it by kind. Toggles show ON for "1" and OFF otherwise,
 * choices show their label, and sliders and readouts show the raw value. Submenus and actions show
 * their note, text items a shortened first line, and bindings two slots. Only readouts are marked
 * unselectable.
 */
#include "presentation/menu/menu.h"

#include <algorithm>

#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

// A text row shows at most 12 characters of its first line. Counted in UTF-8 characters, so a cut
// never splits one.
constexpr std::size_t kTextShown = 12;
constexpr std::size_t kTextCut = 11;

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each encoded character
// counts once.
std::size_t utf8_length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  }));
}

// Cuts just before the lead byte of character number `characters`; a text with that many
// characters or fewer comes back whole.
std::string utf8_prefix(const std::string& text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
      if (seen == characters) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

std::string text_row_value(const std::string& value) {
  // Only the text up to the first carriage return or newline is shown. A 16-character line such as
  // abcdefghijklmnop becomes its first 11 characters plus "...", 14 in all; a 12-character line
  // shows whole.
  const std::string line = value.substr(0, value.find_first_of("\r\n"));
  if (utf8_length(line) <= kTextShown) return line;
  return utf8_prefix(line, kTextCut) + "...";
}


}  // namespace

std::string Menu::binding_label(const MenuItem& item, int slot) const {
  const MenuItem* current = current_item();
  const bool is_current = current != nullptr && current->id == item.id && current->key == item.key;
  // The capture prompt shows only on the slot being captured of the item under the cursor. The
  // item is matched by both id and key, so another item with the same key keeps its name.
  if (capture_live() && capture_key_ == item.key && slot == capture_slot_ && is_current) return "Press...";
  const std::vector<std::string> names = split_binding_names(bindings_->get(item.key));
  // A slot with no bound name shows "---".
  if (slot < 0 || static_cast<std::size_t>(slot) >= names.size()) return "---";
  return choice_label_for(item, names[static_cast<std::size_t>(slot)]);
}

std::vector<MenuRow> Menu::rows() const {
  std::vector<MenuRow> rows;
  const std::vector<MenuItem>& items = current_items();
  rows.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    MenuRow row;
    row.label = item.label;
    row.selectable = item.kind != "readout";
    if (item.kind == "toggle") {
      row.value = bindings_->get(item.key) == "1" ? "ON" : "OFF";
    } else if (choice_like(item)) {
      row.value = choice_label_for(item, bindings_->get(item.key));
    } else if (item.kind == "slider") {
      row.value = bindings_->get(item.key);
    } else if (item.kind == "readout") {
      if (!item.key.empty()) row.value = bindings_->get(item.key);
    } else if (item.kind == "submenu" || item.kind == "action") {
      if (!item.note.empty()) row.value = item.note;
    } else if (item.kind == "text") {
      row.value = text_row_value(bindings_->get(item.key));
    } else if (item.kind == "binding") {
      row.value = binding_label(item, 0);
      row.second = binding_label(item, 1);
      // Only the cursor row carries the capture slot.
      if (static_cast<int>(i) == cursor()) row.slot = capture_slot_;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vardoke::presentation
