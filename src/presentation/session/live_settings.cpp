/*
 * Copies the smooth-motion settings the menus change into the options while the game runs.
 */
#include "presentation/session/live_settings.h"

#include <cstdint>
#include <optional>

#include "core/number_text.h"

namespace vardoke::presentation {

void take_live_setting(GameOptions& options, const std::string& key, const std::string& value) {
  if (key == "smooth_subframes") {
    const std::optional<std::int32_t> n = core::parse_int32(value);
    // A non-number or a value outside 0 to 12 is ignored; "13" leaves the old count.
    if (n && *n >= 0 && *n <= 12) options.smooth_subframes = *n;
  } else if (key == "smooth_vsync") {
    if (value == "auto") options.smooth_vsync_off = false;
    if (value == "off") options.smooth_vsync_off = true;
  }
}

}  // namespace vardoke::presentation
