#pragma once
// The gamepad layout held in a set of options, and the device's default layout written into the
// layered settings.
#include <string>

#include "app/settings_file.h"
#include "options/button_layouts.h"
#include "presentation/play/game_options.h"

namespace vardoke::app {

options::ButtonLayout button_layout_of(const presentation::PresentationOptions& options);
// Writes the five pad keys of the device's default layout into the map (nothing for a desktop).
void apply_layout_rows(SettingsMap& map, const std::string& device_class);

}  // namespace vardoke::app
