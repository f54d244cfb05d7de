/*
 * Applies a single settings key to a DisplaySettings record, and builds that record from the
 * options the program runs with, so records before and after an edit can be compared.
 */
#include "presentation/menu/display_settings.h"

#include <optional>

#include "core/number_text.h"

namespace vardoke::presentation {

bool DisplaySettings::set(const std::string& key, const std::string& value) {
  if (key == "enhanced") {
    // Any other text, "True" and "yes" included, sets false.
    enhanced = value == "true" || value == "1";
  } else if (key == "render_scale") {
    if (const std::optional<std::int32_t> scale = core::parse_int32(value)) render_scale = *scale;
  } else if (key == "hd_profile") {
    hd_profile = value;
  } else if (key == "music_device") {
    music_device = value;
  } else if (key == "sfx_backend") {
    sfx_backend = value;
  } else {
    return false;
  }
  return true;
}

DisplaySettings display_settings_of(const GameOptions& options) {
  // Callers comparing records then see no difference between an empty profile and "native".
  const std::string profile = options.hd_profile.empty() ? std::string("native") : options.hd_profile;
  return {options.enhanced, profile, options.render_scale, options.music_device, options.sfx_backend};
}

}  // namespace vardoke::presentation
