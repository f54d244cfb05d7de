/*
 * Builds the runtime menu model from the static screen tables, then labels controller-button
 * choices. make_menu_model fills the model through build_menu_model, which copies each table row
 * into a MenuItem with item_from. It then relabels the pad choices with the glyph family detected
 * on the controller, or else the device's family. choice_like and choice_label_for let the runtime
 * treat value-stepping rows alike and find what to show for a stored value.
 */
#include "presentation/menu/menu_model.h"

#include <algorithm>

#include "options/button_layouts.h"
#include "presentation/input/binding_names.h"
#include "presentation/input/pad_names.h"
#include "presentation/menu/menu_model_tables.h"

namespace vardoke::presentation {
namespace {

MenuItem item_from(const MenuItemRow& row) {
  MenuItem item;
  item.id = row.id;
  item.kind = row.kind;
  item.label = row.label;
  item.note = row.note;
  item.target = row.target;
  item.action = row.action;
  item.key = row.key;
  item.min = row.min;
  item.max = row.max;
  item.step = row.step;
  // Labels are kept only when at least one choice has one; then an unlabelled choice shows its
  // value. "Warp to level" has only bare values, so its choice_labels stay empty and the raw value
  // shows.
  const bool labelled = std::any_of(row.values.begin(), row.values.end(), [](const MenuChoiceRow& c) { return c.label != nullptr; });
  for (const MenuChoiceRow& choice : row.values) {
    item.choices.emplace_back(choice.value);
    if (labelled) item.choice_labels.emplace_back(choice.label != nullptr ? choice.label : choice.value);
  }
  return item;
}

bool all_pad_buttons(const std::vector<std::string>& choices) {
  // An empty list returns false, because std::all_of on it would be true and every choiceless item
  // would otherwise be relabelled.
  if (choices.empty()) return false;
  const std::vector<std::string>& buttons = pad_button_names();
  return std::all_of(choices.begin(), choices.end(), [&](const std::string& c) { return list_contains(buttons, c); });
}

// Without a controller to ask, the device's own layout decides: a handheld's built-in controls carry
// Nintendo's letters, everything else is labelled the Xbox way.
int device_glyph_family(const std::string& device_class) {
  // A device class with no default layout gives an empty optional, which is unequal to "nintendo"
  // and so falls to Xbox.
  return options::default_button_layout(device_class) == std::optional<std::string>("nintendo") ? kPadGlyphNintendo
                                                                                             : kPadGlyphXbox;
}

}  // namespace

bool choice_like(const MenuItem& item) {
  return item.kind == "choice" || (item.kind == "action" && !item.key.empty() && !item.choices.empty());
}

std::string choice_label_for(const MenuItem& item, const std::string& value) {
  const auto found = std::find(item.choices.begin(), item.choices.end(), value);
  // When the value is absent, i equals the choice count; the found check guards the index, and the
  // raw value is returned.
  const auto i = static_cast<std::size_t>(found - item.choices.begin());
  return found != item.choices.end() && i < item.choice_labels.size() ? item.choice_labels[i] : value;
}

const MenuScreen* MenuModel::find(const std::string& id) const {
  const auto it = screens.find(id);
  return it == screens.end() ? nullptr : &it->second;
}

MenuScreen* MenuModel::find(const std::string& id) {
  const auto it = screens.find(id);
  return it == screens.end() ? nullptr : &it->second;
}

void build_menu_model(MenuModel& model) {
  for (const MenuScreenRow& row : menu_screen_rows()) {
    MenuScreen screen;
    screen.title = row.title;
    screen.items.reserve(row.items.size());
    for (const MenuItemRow& item : row.items) screen.items.push_back(item_from(item));
    // Assignment replaces any screen that already has this id.
    model.screens[row.id] = std::move(screen);
  }
}

std::optional<MenuModel> make_menu_model(const std::string& device_class, const PadState* pad) {
  MenuModel model;
  build_menu_model(model);
  // The detected controller family wins; the device's family is used only when detection gives
  // none.
  relabel_pad_choices(model, detect_pad_glyph_family(pad).value_or(device_glyph_family(device_class)));
  return model;
}

void relabel_pad_choices(MenuModel& model, int glyph_family) {
  for (auto& [id, screen] : model.screens) {
    for (MenuItem& item : screen.items) {
      // Only items whose every choice is a bindable button change, such as the gamepad binding
      // rows. Keyboard bindings have no choices and are skipped.
      if (!all_pad_buttons(item.choices)) continue;
      // The labels are resized to the choice count and each is overwritten, so table labels like
      // "Bottom" never survive here.
      item.choice_labels.resize(item.choices.size());
      for (std::size_t i = 0; i < item.choices.size(); ++i) item.choice_labels[i] = pad_glyph_label(item.choices[i], glyph_family);
    }
  }
}

}  // namespace vardoke::presentation
