#pragma once
// The game controller's SDL side: what reaches the menus from it.
#include <string>

namespace vardoke::presentation {

// Ends a controller binding capture with this button and wakes the menu's capture handling with a
// key-down of keycode 0, which every other screen ignores.
void deliver_pad_capture(const std::string& name);

}  // namespace vardoke::presentation
