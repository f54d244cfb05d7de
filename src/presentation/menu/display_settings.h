#pragma once
// The settings whose change needs a display rebuild or an audio reopen.
#include <string>

#include "enhance/hd_profiles.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

struct DisplaySettings {
  bool enhanced = false;
  std::string hd_profile = "native";
  int render_scale = 2;
  std::string music_device = "auto";
  std::string sfx_backend = "auto";

  // Sets the field a settings key names ("enhanced" takes "true" or "1"); false for any other key.
  // A render_scale that is not a whole number keeps the field as it is.
  [[nodiscard]] bool set(const std::string& key, const std::string& value);
};

// What the options run with now. An HD profile not yet chosen (empty) is "native", as the settings
// screens show it, so that every rebuild hands the session the same record for it.
DisplaySettings display_settings_of(const GameOptions& options);

// Whether HD output is on and the scale the display really runs at are the profile table's rule.
using enhance::effective_render_scale;
using enhance::hd_output_active;

}  // namespace vardoke::presentation
