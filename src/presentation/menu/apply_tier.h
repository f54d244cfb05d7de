#pragma once
// When a staged setting takes effect: at once while it is staged (Live), only after the display is
// rebuilt or the audio reopened (Rebuild), or at the next launch.
#include <cstdint>
#include <string>

#include "presentation/menu/display_settings.h"

namespace vardoke::presentation {

enum class ApplyTier : std::uint8_t {
  Live = 0,
  Rebuild = 1,
  NextLaunch = 2,
};

// The tier of one key and value judged against what the display and audio run with now.
ApplyTier classify_change_tier(const std::string& key, const std::string& value, const DisplaySettings& running);

}  // namespace vardoke::presentation
