#pragma once
// Built-in profiles: named sets of settings rows for a way to play on a kind of device, and what
// "auto" means for the render scale and the aspect on the player's display panel.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vardoke::options {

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

// Row i of the profile with "auto" worked out from the current panel.
std::string resolve_profile_value(const ProfileRow& profile, std::size_t i);

}  // namespace vardoke::options
