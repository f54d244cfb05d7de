#pragma once
// Built-in profiles: named sets of settings rows for a way to play on a kind of device, and the
// layering of the default profile, the settings file and the chosen profile beneath the command line.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_records.h"
#include "app/settings_file.h"

namespace vardoke::app {

struct ProfileSetting {
  const char* key;
  const char* value;  // "auto" for render_scale and aspect means: worked out from the panel
};

struct ProfileRow {
  const char* name;
  const char* device_class;  // "desktop" or "handheld"
  bool enhanced;
  std::span<const ProfileSetting> rows;
};

// The four profiles in table order: dos, hd, dos-handheld, hd-handheld.
std::span<const ProfileRow> profile_table();
std::optional<ProfileRow> find_profile(std::string_view name);  // exact, case-sensitive
bool is_profile_name(std::string_view name);
bool is_handheld_profile(std::string_view name);
// The four names joined by ", " in table order.
std::string profile_names();
// The profile that means `style` on this device class: "hd" is enhanced, anything else classic; an
// unknown class falls back to the desktop profiles.
ProfileRow profile_for_device(const std::string& device_class, const std::string& style);

// The display panel in pixels, probed once at start-up; 0x0 is unknown.
struct Panel {
  int width = 0;
  int height = 0;
};
Panel& current_panel();

struct DisplayAuto {
  int render_scale;
  std::string aspect;
};
// What "auto" means for the render scale and the aspect on this panel.
DisplayAuto display_auto_values(Panel panel, bool enhanced);

// VARDOKE_PANEL's "WIDTHxHEIGHT" (lower-case x); 0x0 when malformed.
Panel parse_panel_text(const std::string& text);
// Only when --profile or --default-profile names a handheld profile: takes the panel from
// VARDOKE_PANEL, else from the desktop mode of display 0, and prints the "display:" line.
void probe_panel(const CliArgs& args);

// Row i of the profile with "auto" worked out from the current panel.
std::string resolve_profile_value(const ProfileRow& profile, std::size_t i);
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
