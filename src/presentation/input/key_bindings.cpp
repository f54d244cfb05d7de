/*
 * Keeps two KeyBindings tables: a frozen one of the defaults, which answers key_is_bound for key
 * events, and the live one, which the settings rebind and which answers held-key and scancode
 * queries. Every change goes through set_key_binding, which keeps each action's names, keycodes
 * and scancodes in step.
 */
#include "presentation/input/key_bindings.h"

#include <SDL.h>

#include <algorithm>

namespace vardoke::presentation {
namespace {

std::size_t index_of(KeyAction action) { return static_cast<std::size_t>(action); }

// Built from the defaults once and never edited.
const KeyBindings& default_bindings() {
  static const KeyBindings table;
  return table;
}

bool contains(const std::vector<std::int32_t>& codes, std::int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

KeyBindings::KeyBindings() : names(kKeyActionCount), keycodes(kKeyActionCount), scancodes(kKeyActionCount) {
  for (std::size_t i = 0; i < kKeyActionCount; ++i) {
    const auto action = static_cast<KeyAction>(i);
    set_key_binding(*this, action, default_key_names(action));
  }
}

KeyBindings& key_bindings() {
  static KeyBindings table;
  return table;
}

void set_key_binding(KeyBindings& bindings, KeyAction action, const std::vector<std::string>& names) {
  const std::size_t i = index_of(action);
  bindings.names[i] = names;
  bindings.keycodes[i].clear();
  bindings.scancodes[i].clear();
  for (const std::string& name : names) {
    // An unknown name still gets an entry, SDLK_UNKNOWN or SDL_SCANCODE_UNKNOWN (both 0), so the
    // three lists keep one length. key_action_held skips code 0.
    bindings.keycodes[i].push_back(static_cast<std::int32_t>(SDL_GetKeyFromName(name.c_str())));
    bindings.scancodes[i].push_back(static_cast<std::int32_t>(SDL_GetScancodeFromName(name.c_str())));
  }
}

bool key_is_bound(std::int32_t keycode, KeyAction action) {
  return contains(default_bindings().keycodes[index_of(action)], keycode);
}

bool key_scancode_bound(std::int32_t scancode, KeyAction action) {
  return contains(key_bindings().scancodes[index_of(action)], scancode);
}

bool key_action_held(KeyAction action) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr) return false;
  for (const std::int32_t code : key_bindings().scancodes[index_of(action)]) {
    // Code 0 is an unknown name. `code < count` keeps the index inside SDL's state array.
    if (code > 0 && code < count && state[code] != 0) return true;
  }
  return false;
}

bool binding_names_known(const std::string& value) {
  // Only the first two names are split out, so a third or later name is never checked.
  const std::vector<std::string> names = split_binding_names(value);
  if (names.empty()) return value.find_first_not_of(" ,") == std::string::npos;
  return std::all_of(names.begin(), names.end(),
                     [](const std::string& name) { return SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN; });
}

bool apply_key_binding(const std::string& settings_key, const std::string& value) {
  const auto& rows = key_config_rows();
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const KeyConfigRow& r) { return r.settings_key == settings_key; });
  if (row == rows.end()) return false;
  // Empty means the defaults, not an empty binding.
  if (value.empty()) {
    set_key_binding(key_bindings(), row->action, default_key_names(row->action));
    return true;
  }
  std::vector<std::string> names = split_binding_names(value);
  // If one of two names is unknown to SDL, the other is bound alone. If both are unknown, false
  // leaves the binding as it was.
  std::erase_if(names, [](const std::string& name) { return SDL_GetScancodeFromName(name.c_str()) == SDL_SCANCODE_UNKNOWN; });
  if (names.empty()) return false;
  set_key_binding(key_bindings(), row->action, names);
  return true;
}

void apply_key_bindings(const GameOptions& options) {
  for (const KeyConfigRow& row : key_config_rows()) {
    // Every row thus ends on either the options' usable names or the defaults, never on a binding
    // from an earlier session.
    if (!apply_key_binding(std::string(row.settings_key), options.*row.member)) {
      set_key_binding(key_bindings(), row.action, default_key_names(row.action));
    }
  }
}

}  // namespace vardoke::presentation
