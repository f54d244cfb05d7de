/*
 * Turns one key press into menu operations by testing it against fixed actions with key_is_bound.
 * route_menu_key tries, in order, a live key capture, an open confirm dialog, Back, then
 * navigation or Confirm, and last lets the menu arm any capture that Confirm started.
 */
#include "presentation/menu/menu_keys.h"

#include "presentation/input/key_bindings.h"

namespace vardoke::presentation {

// The tests run in order, so a key bound to several actions gets the first code that matches.
int dialog_key_code(std::int32_t keycode) {
  if (key_is_bound(keycode, KeyAction::Left) || key_is_bound(keycode, KeyAction::Up)) return 1;
  if (key_is_bound(keycode, KeyAction::Right) || key_is_bound(keycode, KeyAction::Down)) return 2;
  if (key_is_bound(keycode, KeyAction::Confirm)) return 3;
  if (key_is_bound(keycode, KeyAction::Back)) return 4;
  return 0;
}

bool navigate_menu_key(std::int32_t keycode, Menu& menu) {
  if (key_is_bound(keycode, KeyAction::Up)) {
    menu.move(-1);
  } else if (key_is_bound(keycode, KeyAction::Down)) {
    menu.move(1);
  } else if (key_is_bound(keycode, KeyAction::Left)) {
    menu.adjust(-1);
  } else if (key_is_bound(keycode, KeyAction::Right)) {
    menu.adjust(1);
  } else {
    return false;
  }
  return true;
}

bool route_menu_key(std::int32_t keycode, const bool* dialog_open, SettingsFlow& flow, Menu& menu,
                    const std::function<void()>& on_closed) {
  // A live capture comes first, so the pressed key becomes a binding instead of moving the cursor.
  if (menu.capture_live()) {
    menu.capture_key(keycode);
    return false;
  }
  if (dialog_open != nullptr && *dialog_open) {
    flow.key(dialog_key_code(keycode));
    return true;
  }
  if (key_is_bound(keycode, KeyAction::Back)) {
    menu.back();
    // on_closed runs only when Back left no screen open, not when it returned to a parent screen.
    if (!menu.is_open() && on_closed) on_closed();
    return false;
  }
  if (!navigate_menu_key(keycode, menu) && key_is_bound(keycode, KeyAction::Confirm)) menu.activate();
  // This runs after every key that is not Back, but it arms only when a capture key has been set.
  menu.begin_capture_if_started();
  return false;
}

}  // namespace vardoke::presentation
