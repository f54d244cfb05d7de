#pragma once
// The built-in profiles by name.
#include <array>
#include <string>
#include <string_view>

namespace vardoke::app {

inline constexpr std::array<std::string_view, 4> kProfileNames = {"dos", "hd", "dos-handheld", "hd-handheld"};

bool is_profile_name(std::string_view name);
// The four names joined by ", " in table order.
std::string profile_names_joined();

}  // namespace vardoke::app

#include <vector>

#include "app/settings_file.h"

namespace vardoke::app {

// The layered settings beneath the command line, with the resolved device class and notice lines
// (each a whole line with its line end).
struct EffectiveSettings {
  SettingsMap map;
  std::string device_class = "desktop";
  std::vector<std::string> notices;
};

// Looks at the display only when a handheld profile is named.
void probe_panel(const std::string& profile, const std::string& default_profile);
EffectiveSettings build_effective_settings(const SettingsMap& saved, const std::string& profile,
                                           const std::string& default_profile);
// Writes the named profile's rows into the map, replacing existing values.
void merge_profile_rows(SettingsMap& map, const std::string& name);
// The profile that means `style` ("dos" or "hd") on this device class; empty when none.
std::string profile_for_device(const std::string& device_class, const std::string& style);

}  // namespace vardoke::app
