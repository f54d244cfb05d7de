/*
 * Runs one menu over a model: a stack of open screens, each with its own cursor, which open,
 * activate and back change. Move, adjust and activate read and write row values through the
 * bindings. Screens are looked up in the model by id on each call, so a missing screen yields
 * empty items or a null current item. Readout rows are skipped when a screen opens and when the
 * cursor moves. Open, move and back also drop a pending capture; every change clears the notice.
 */
#include "presentation/menu/menu.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

// Whole numbers as plain integers ("55"), anything else with six decimals ("7.500000"), in the C
// locale's notation whatever the process locale.
std::string slider_text(double value) {
  // Because -0.0 compares equal to 0, this assignment turns negative zero into positive zero
  // before formatting.
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  const bool whole = value == std::trunc(value);
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, whole ? 0 : 6);
  return std::string(buffer, result.ptr);
}

std::string stepped_slider(const MenuItem& item, const std::string& current, int direction) {
  // A value that is not a number starts from the bottom of the range.
  double value = core::parse_double_prefix(current).value_or(item.min);
  // For example, with min 0, max 100 and step 5, "97" stepped right becomes 102 and is clamped to
  // "100". A text of "abc" starts from 0 and gives "5".
  value += direction > 0 ? item.step : -item.step;
  // Taking std::max keeps the clamp bounds ordered when the model's max is below its min; the
  // value then pins to min.
  return slider_text(std::clamp(value, item.min, std::max(item.min, item.max)));
}

}  // namespace

Menu::Menu(const MenuModel& model, MenuBindings& bindings, MenuActions actions)
    : model_(&model), bindings_(&bindings), actions_(std::move(actions)) {}

std::string Menu::current_screen() const { return stack_.empty() ? std::string() : stack_.back().screen; }

const MenuScreen* Menu::top_screen() const {
  const std::string id = current_screen();
  const MenuScreen* screen = model_->find(id);
  if (screen == nullptr) {
    // Said once per process: an owner that asks every frame would otherwise flood the console.
    static bool told = false;
    if (!told) {
      told = true;
      std::fprintf(stderr, "menu: no screen '%s' in the model%s\n", id.c_str(), id.empty() ? " (the menu is closed)" : "");
    }
  }
  return screen;
}

std::string Menu::title() const {
  const MenuScreen* screen = top_screen();
  return screen != nullptr ? screen->title : std::string();
}

const std::vector<MenuItem>& Menu::current_items() const {
  // This is a function-local static, so the returned reference stays valid when no screen is
  // found.
  static const std::vector<MenuItem> none;
  const MenuScreen* screen = top_screen();
  return screen != nullptr ? screen->items : none;
}

int Menu::cursor() const { return stack_.empty() ? 0 : stack_.back().cursor; }

// Unlike top_screen, this prints nothing. A cursor outside the screen's items gives null.
const MenuItem* Menu::current_item() const {
  if (stack_.empty()) return nullptr;
  const MenuScreen* screen = model_->find(stack_.back().screen);
  if (screen == nullptr) return nullptr;
  const int at = stack_.back().cursor;
  if (at < 0 || static_cast<std::size_t>(at) >= screen->items.size()) return nullptr;
  return &screen->items[static_cast<std::size_t>(at)];
}

// Walks at most n rows from the cursor, wrapping, and stops on the first non-readout. The cursor
// row itself is checked first.
void Menu::skip_readouts_forward() {
  if (stack_.empty()) return;
  const MenuScreen* screen = model_->find(stack_.back().screen);
  if (screen == nullptr || screen->items.empty()) return;
  const auto n = static_cast<int>(screen->items.size());
  int at = stack_.back().cursor;
  for (int steps = 0; steps < n; ++steps) {
    if (screen->items[static_cast<std::size_t>(at)].kind != "readout") {
      stack_.back().cursor = at;
      return;
    }
    at = (at + 1) % n;
  }
  // Only readouts: the cursor stays where it was.
}

void Menu::open(const std::string& screen_id) {
  const MenuScreen* screen = model_->find(screen_id);
  if (screen == nullptr || screen->items.empty()) return;
  // The stack becomes this one screen with its cursor on row 0.
  stack_.assign(1, Open{screen_id, 0});
  notice_.clear();
  capture_slot_ = 0;
  capture_key_.clear();
  skip_readouts_forward();
}

void Menu::move(int direction) {
  if (stack_.empty()) return;
  notice_.clear();
  capture_key_.clear();
  const MenuScreen* screen = model_->find(stack_.back().screen);
  if (screen == nullptr || screen->items.empty()) return;
  const auto n = static_cast<int>(screen->items.size());
  const int step = direction > 0 ? 1 : -1;
  int at = stack_.back().cursor;
  for (int steps = 0; steps < n; ++steps) {
    // The double modulo keeps the index non-negative: with n = 4, cursor 0 and step -1, (-1 % 4 +
    // 4) % 4 = 3. After n steps the loop is back where it began, so a screen of only readouts
    // leaves the cursor unmoved.
    at = ((at + step) % n + n) % n;
    if (screen->items[static_cast<std::size_t>(at)].kind != "readout") {
      stack_.back().cursor = at;
      return;
    }
  }
}

void Menu::adjust(int direction) {
  const MenuItem* current = current_item();
  if (current == nullptr) return;
  notice_.clear();
  const MenuItem& item = *current;
  if (item.kind == "binding") {
    // Right selects slot 1 only when the binding already holds a name, so the second slot is never
    // chosen on an empty binding. Left always selects slot 0.
    capture_slot_ = direction > 0 && !split_binding_names(bindings_->get(item.key)).empty() ? 1 : 0;
  } else if (item.kind == "toggle") {
    // Any value other than "1" counts as off and becomes "1".
    bindings_->set(item.key, bindings_->get(item.key) == "1" ? "0" : "1");
  } else if (choice_like(item)) {
    std::vector<std::string> list = bindings_->choices(item);
    // When there are no choices, the value is left unchanged.
    if (list.empty()) return;
    const std::string value = bindings_->get(item.key);
    // A value outside the list stands before its first entry, so Right gives the first and Left the last.
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) {
      list.insert(list.begin(), value);
      found = list.begin();
    }
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    const std::ptrdiff_t i = found - list.begin();
    // This wraps both ways: in a list of 3 at index 0, Left gives (0 + 3 - 1) % 3 = 2.
    const std::ptrdiff_t next = direction > 0 ? (i + 1) % n : (i + n - 1) % n;
    bindings_->set(item.key, list[static_cast<std::size_t>(next)]);
  } else if (item.kind == "slider") {
    bindings_->set(item.key, stepped_slider(item, bindings_->get(item.key), direction));
  }
}

std::string Menu::activate() {
  const MenuItem* current = current_item();
  if (current == nullptr) return "";
  notice_.clear();  // an action may set it again
  // A copy: an action may reopen the menu or edit the model under us.
  const MenuItem item = *current;
  if (item.kind == "submenu") {
    const MenuScreen* target = model_->find(item.target);
    // A submenu whose target is missing or has no items does nothing. A new screen opens on row 0,
    // moved forward past readouts.
    if (target != nullptr && !target->items.empty()) {
      stack_.push_back(Open{item.target, 0});
      capture_slot_ = 0;
      skip_readouts_forward();
    }
    return "";
  }
  if (item.kind == "back") {
    back();
    return "";
  }
  // Confirm on a toggle or on a row of kind "choice" steps it like Right.
  if (item.kind == "toggle" || item.kind == "choice") {
    adjust(1);
    return "";
  }
  // Text editing and key capture are left to the owner, which reads the returned prefix and key.
  if (item.kind == "text") return "__edit_text:" + item.key;
  if (item.kind == "binding") {
    capture_key_ = item.key;
    // A deadline of 0 marks the capture as started but not yet armed; begin_capture_if_started
    // arms it.
    capture_deadline_ = 0;
    return "__capture:" + item.key;
  }
  if (item.kind == "action") {
    // The bindings get the first chance at the action. The menu's own handler runs only when the
    // bindings decline, and an empty function is skipped. The action id is returned either way.
    if (!bindings_->run_action(item.action)) {
      const auto handler = actions_.find(item.action);
      if (handler != actions_.end() && handler->second) handler->second();
    }
    return item.action;
  }
  return "";
}

void Menu::back() {
  if (stack_.empty()) return;
  notice_.clear();
  capture_key_.clear();
  capture_slot_ = 0;
  // Popping the last screen closes the menu, and is_open becomes false.
  stack_.pop_back();
}

}  // namespace vardoke::presentation
