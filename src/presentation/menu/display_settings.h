#pragma once
// The settings whose change needs a display rebuild or an audio reopen, and the scale the display
// really runs at for them.
#include <string>

namespace vardoke::presentation {

struct DisplaySettings {
  bool enhanced = false;
  std::string hd_profile = "native";
  int render_scale = 2;
  std::string music_device = "auto";
  std::string sfx_backend = "auto";

  // Sets the field a settings key names ("enhanced" takes "true" or "1"); false for any other key.
  bool set(const std::string& key, const std::string& value);
};

// Enhanced and a profile other than "native".
bool hd_output_active(bool enhanced, const std::string& hd_profile);

// 1 unless HD output is active; else the requested scale (at least 2) capped by the profile's
// largest scale, or by 4 for a profile that is not known.
int effective_render_scale(bool enhanced, const std::string& hd_profile, int requested);

}  // namespace vardoke::presentation
