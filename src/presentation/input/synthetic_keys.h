#pragma once
// Key events the program makes itself: controller buttons for the menus and menu-script commands.
// They go through SDL's queue like real presses and so reach menus and hotkeys, but the keyboard's
// held state does not change, so they never move the player.
#include <cstdint>

namespace vardoke::presentation {

// A key-down (pressed) or key-up with the keycode, its scancode, no repeat and the modifiers given.
void push_synthetic_key(std::int32_t keycode, bool pressed, std::uint16_t modifiers = 0);

// A whole press: key-down, then key-up.
void press_synthetic_key(std::int32_t keycode, std::uint16_t modifiers = 0);

}  // namespace vardoke::presentation
