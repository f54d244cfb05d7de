#pragma once
// What a controller button press says to the menus and the hotkeys: the key whose event it pushes.
// Menus and hotkeys only read key events, so each button that means something there stands for the
// key the keyboard would use.
#include <cstdint>
#include <string>

#include "presentation/input/pad_bindings.h"

namespace vardoke::presentation {

// The keycode for a press of button `name`, 0 for none. The d-pad gives the arrows everywhere; the
// modifier gives nothing. In menus: confirm Return, back or pause Escape. In play with the modifier
// held: quick save F6, quick load F9, cheats F7, bug report F5; without it the pause button gives the
// first key of the live Pause binding (Escape by default), since the level matches pause by the
// keys the player bound.
std::int32_t pad_key_for_button(const std::string& name, bool gameplay, const PadBindings& bindings,
                                bool modifier_held);

}  // namespace vardoke::presentation
