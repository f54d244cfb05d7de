#pragma once
// The layering of the default profile, the settings file and the chosen profile beneath the command
// line, and the start-up probe of the display panel.
#include <string>
#include <vector>

#include "app/option_records.h"
#include "app/settings_file.h"
#include "options/profiles.h"

namespace vardoke::app {

// VARDOKE_PANEL's "WIDTHxHEIGHT" (lower-case x); 0x0 when malformed.
options::Panel parse_panel_text(const std::string& text);
// Only when --profile or --default-profile names a handheld profile: takes the panel from
// VARDOKE_PANEL, else from the desktop mode of display 0, and prints the "display:" line.
void probe_panel(const CliArgs& args);

// Writes the named profile's resolved rows into the map, replacing existing values; an unknown name
// leaves the map unchanged.
void merge_profile_rows(SettingsMap& map, const std::string& name);

// The layered settings beneath the command line, with the resolved device class and notice lines
// (each a whole line with its line end).
struct EffectiveSettings {
  SettingsMap map;
  std::string device_class = "desktop";
  std::vector<std::string> notices;
};

// Lowest first: --default-profile rows with the device's button rows, the saved settings, --profile rows.
EffectiveSettings build_effective_settings(const SettingsMap& saved, const std::string& profile,
                                           const std::string& default_profile);

}  // namespace vardoke::app
