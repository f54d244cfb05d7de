/*
 * Gives the plain behaviour of the menu's value interface. A binding value is a list of names that
 * the binding-name helpers split and join; the list is edited here and written back through the
 * derived class's set.
 */
#include "presentation/menu/menu_bindings.h"

#include "presentation/input/binding_names.h"

namespace vardoke::presentation {

std::vector<std::string> MenuBindings::choices(const MenuItem& item) { return item.choices; }

bool MenuBindings::assign_binding(const std::string& key, int slot, const std::string& name) {
  // An empty name would be stored as an empty slot that the next split silently drops.
  if (name.empty() || slot < 0 || slot > 1) return false;
  std::vector<std::string> names = split_binding_names(get(key));
  const auto at = static_cast<std::size_t>(slot);
  // Slot 1 of an empty binding gives 1 > 0 and is refused, so the stored names never leave a gap.
  if (at > names.size()) return false;
  if (at == names.size()) {
    names.push_back(name);
  } else {
    names[at] = name;
  }
  set(key, join_binding_names(names));
  return true;
}

void MenuBindings::drop_second_binding(const std::string& key) {
  std::vector<std::string> names = split_binding_names(get(key));
  if (names.size() < 2) return;
  // Any names after the first two are dropped along with the second.
  names.resize(1);
  set(key, join_binding_names(names));
}

bool MenuBindings::run_action(const std::string&) { return false; }

}  // namespace vardoke::presentation
