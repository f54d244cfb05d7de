#pragma once
// Every menu the player sees is one data model: screens by id, each a title and an ordered list of
// plain item records that say what a row is, what it shows, which setting key it reads and writes,
// which screen it opens or which action it runs. How a value is stored is not the model's business:
// the `Menu` runtime reads and writes values through `MenuBindings`.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vardoke::presentation {

struct PadState;

// One row. `kind` is one of "toggle", "choice", "slider", "readout", "submenu", "action", "text",
// "binding", "back", compared as exact text.
struct MenuItem {
  std::string id{};      // unique within its screen ("back" recurs on many screens)
  std::string kind{};
  std::string label{};
  std::string note{};    // the value shown on "submenu" rows and on plain "action" rows
  std::string target{};  // the screen a "submenu" opens
  std::string action{};  // the action an "action" runs
  std::string key{};     // the setting read and written through MenuBindings
  std::vector<std::string> choices{};  // a choice's values; a binding's bindable names
  double min = 0;
  double max = 0;
  double step = 0;
  // Display labels, index-parallel to `choices`; may be shorter, and then the raw value shows.
  std::vector<std::string> choice_labels{};
};

// A "choice" row, or an "action" row with a key and choices (the main menu's start level): both step
// through values on Left and Right and show the current value's label.
bool choice_like(const MenuItem& item);
// The display label of a value: the label of the equal choice when it has one, else the value itself.
std::string choice_label_for(const MenuItem& item, const std::string& value);

struct MenuScreen {
  std::string title{};
  std::vector<MenuItem> items{};  // display order; a cursor is an index into it
};

// All screens by id. A value type: owners keep the model they were built for, and the about screen
// edits its rows in place.
struct MenuModel {
  std::map<std::string, MenuScreen> screens;

  const MenuScreen* find(const std::string& id) const;
  MenuScreen* find(const std::string& id);
};

// Puts the 17 screens (108 items) into the model, each over any screen of the same id.
void build_menu_model(MenuModel& model);

// The model with the controller-button labels of the glyph family of the controller `pad` has open
// (null: none), else of the device's own family (Nintendo for a handheld class, Xbox otherwise).
// Always holds a model; owners still treat an empty result as "no menus".
[[nodiscard]] std::optional<MenuModel> make_menu_model(const std::string& device_class, const PadState* pad);

// Every item whose choices are all bindable controller buttons gets one label per choice, the
// button's glyph in the family (0 Xbox, 1 Nintendo, 2 PlayStation). Other items keep their labels.
void relabel_pad_choices(MenuModel& model, int glyph_family);

}  // namespace vardoke::presentation
