#pragma once
// Menu bindings over a plain map for the menu tests, counting what the menu asks of them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "presentation/menu/menu_bindings.h"

namespace vardoke::presentation {

class MapBindings : public MenuBindings {
 public:
  std::string get(const std::string& key) override {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  void set(const std::string& key, const std::string& value) override {
    values[key] = value;
    ++sets;
  }
  bool run_action(const std::string& action) override {
    actions_asked.push_back(action);
    return owned_actions.contains(action);
  }

  std::map<std::string, std::string> values;
  int sets = 0;
  std::set<std::string> owned_actions;  // the actions run_action takes
  std::vector<std::string> actions_asked;
};

}  // namespace vardoke::presentation
