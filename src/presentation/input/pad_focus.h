#pragma once
// Where the controllers' buttons go: to gameplay (true) or to the menus. The event loops of the
// platform levels and the boss arenas set it every frame and put the previous value back; the
// controller layer's event watch reads it. Main thread only.

namespace vardoke::presentation {

void set_pad_gameplay_focus(bool gameplay);
bool pad_gameplay_focus();

}  // namespace vardoke::presentation
