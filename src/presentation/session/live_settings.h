#pragma once
#include <string>

#include "presentation/play/game_options.h"

namespace vardoke::presentation {

// The smooth-motion settings the menus change while the game runs take effect at once: a change of
// "smooth_subframes" (0 to 12) or "smooth_vsync" ("auto" or "off") goes into the options, which the
// runners read every time smooth motion decides its sub-frame count or its vsync. Other keys, and
// values outside those, leave the options as they are. The session calls it before it writes the change.
void take_live_setting(GameOptions& options, const std::string& key, const std::string& value);

}  // namespace vardoke::presentation
