#include "presentation/menu/display_settings.h"

#include <algorithm>
#include <cstdlib>

#include "enhance/hd_profiles.h"

namespace vardoke::presentation {

bool DisplaySettings::set(const std::string& key, const std::string& value) {
  if (key == "enhanced") {
    enhanced = value == "true" || value == "1";
  } else if (key == "render_scale") {
    render_scale = std::atoi(value.c_str());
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

bool hd_output_active(bool enhanced, const std::string& hd_profile) { return enhanced && hd_profile != "native"; }

int effective_render_scale(bool enhanced, const std::string& hd_profile, int requested) {
  if (!hd_output_active(enhanced, hd_profile)) return 1;
  if (requested < 2) return 2;
  return std::min(requested, enhance::hd_profile_max_scale(hd_profile));
}

}  // namespace vardoke::presentation
