/*
 * Turns a controller button name into the keycode that a synthetic key event should carry. The
 * checks run in a fixed order: the d-pad first, then the modifier, then the menu bindings or the
 * gameplay bindings. Bindings are matched by name with list_contains. In play, the pause button
 * follows the player's live keyboard Pause binding.
 */
#include "presentation/input/pad_keys.h"

#include <SDL.h>

#include "presentation/input/binding_names.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {
namespace {

// Skips unbound slots (SDLK_UNKNOWN) and takes the first real key. When no key is bound, Escape is
// used.
std::int32_t live_pause_key() {
  const std::vector<std::int32_t>& keys = key_bindings().keycodes[static_cast<std::size_t>(KeyAction::Pause)];
  for (const std::int32_t key : keys) {
    if (key != SDLK_UNKNOWN) return key;
  }
  return SDLK_ESCAPE;
}

std::int32_t dpad_key(const std::string& name) {
  if (name == "dpup") return SDLK_UP;
  if (name == "dpdown") return SDLK_DOWN;
  if (name == "dpleft") return SDLK_LEFT;
  if (name == "dpright") return SDLK_RIGHT;
  return SDLK_UNKNOWN;
}

}  // namespace

std::int32_t pad_key_for_button(const std::string& name, bool gameplay, const PadBindings& bindings,
                                bool modifier_held) {
  if (const std::int32_t arrow = dpad_key(name); arrow != SDLK_UNKNOWN) return arrow;
  // The modifier itself never yields a key, so pressing it before a second button emits nothing.
  if (list_contains(bindings.modifier, name)) return SDLK_UNKNOWN;
  if (!gameplay) {
    if (list_contains(bindings.confirm, name)) return SDLK_RETURN;
    if (list_contains(bindings.back, name) || list_contains(bindings.pause, name)) return SDLK_ESCAPE;
    return SDLK_UNKNOWN;
  }
  if (modifier_held) {
    if (list_contains(bindings.quick_save, name)) return SDLK_F6;
    if (list_contains(bindings.quick_load, name)) return SDLK_F9;
    if (list_contains(bindings.cheats, name)) return SDLK_F7;
    if (list_contains(bindings.bug_report, name)) return SDLK_F5;
    return SDLK_UNKNOWN;
  }
  // Other bindings give no key in play, because gameplay reads the pad's held state directly.
  if (list_contains(bindings.pause, name)) return live_pause_key();
  return SDLK_UNKNOWN;
}

}  // namespace vardoke::presentation
