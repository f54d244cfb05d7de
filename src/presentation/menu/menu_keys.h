#pragma once
// One key press of a menu owner (title menu, level pause, boss pause) turned into menu operations,
// or into a code for the open confirm dialog. Navigation tests the built-in keys of each action, so
// rebinding the gameplay keys never changes how the menus are driven.
#include <cstdint>
#include <functional>

#include "presentation/menu/menu.h"
#include "presentation/menu/settings_flow.h"

namespace vardoke::presentation {

// True only when the key went to the open confirm dialog. A capture a Confirm started is armed for
// kCaptureMs from this key press; `on_closed` runs when Back closes the menu.
bool route_menu_key(std::int32_t keycode, const bool* dialog_open, SettingsFlow& flow, Menu& menu,
                    const std::function<void()>& on_closed);

// Up, Down, Left and Right move the cursor or change the row's value; false for any other key.
bool navigate_menu_key(std::int32_t keycode, Menu& menu);

// The code the dialog gets for a key: 1 Left or Up, 2 Right or Down, 3 Confirm, 4 Back, else 0.
int dialog_key_code(std::int32_t keycode);

}  // namespace vardoke::presentation
