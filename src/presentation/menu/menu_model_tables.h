#pragma once
// The rows `build_menu_model` turns into screens: the whole content of the menus in one table.
#include <vector>

namespace vardoke::presentation {

// A value of a choice, with its display label when it has one.
struct MenuChoiceRow {
  const char* value;
  const char* label = nullptr;
};

struct MenuItemRow {
  const char* id;
  const char* kind;
  const char* label;
  const char* key = "";
  const char* target = "";
  const char* action = "";
  const char* note = "";
  std::vector<MenuChoiceRow> values = {};
  double min = 0;
  double max = 0;
  double step = 0;
};

struct MenuScreenRow {
  const char* id;
  const char* title;
  std::vector<MenuItemRow> items;
};

// The 17 screens in a fixed order.
const std::vector<MenuScreenRow>& menu_screen_rows();

}  // namespace vardoke::presentation
