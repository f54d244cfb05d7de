#pragma once
// How the menu rows read and write their values. The option screens stage settings, the pause menu
// adds its cheat keys, the bug-report form keeps a plain map; the `Menu` runtime sees only this.
#include <string>
#include <vector>

#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {

class MenuBindings {
 public:
  virtual ~MenuBindings() = default;

  // The value text of a setting key as the menu shows it (a staged value where one exists); "" for a
  // key the bindings do not know.
  virtual std::string get(const std::string& key) = 0;
  // Stores or stages a value.
  virtual void set(const std::string& key, const std::string& value) = 0;
  // The values a choice-like row steps through; the plain form gives the item's own choices.
  virtual std::vector<std::string> choices(const MenuItem& item);
  // Puts a captured key or button name into slot 0 or 1 of the key's binding value and stores it
  // through `set`. The plain form: slot 0 replaces the first name (or is the first), slot 1 replaces
  // the second or appends one when exactly one exists; any other slot, slot 1 of an empty binding and
  // an empty name are refused with false.
  [[nodiscard]] virtual bool assign_binding(const std::string& key, int slot, const std::string& name);
  // With two names bound, keeps the first (stored through `set`); otherwise nothing.
  virtual void drop_second_binding(const std::string& key);
  // Runs an action the bindings own; false when the action is not theirs (the plain form owns none).
  [[nodiscard]] virtual bool run_action(const std::string& action);

 protected:
  MenuBindings() = default;
  MenuBindings(const MenuBindings&) = default;
  MenuBindings& operator=(const MenuBindings&) = default;
};

}  // namespace vardoke::presentation
