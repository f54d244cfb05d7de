/*
 * Looks profiles up by name and by device class and style, and turns "auto" values into concrete
 * ones from the one shared Panel.
 */
#include "options/profiles.h"

#include <algorithm>

namespace vardoke::options {

std::optional<ProfileRow> find_profile(std::string_view name) {
  for (const auto& p : profile_table()) {
    if (name == p.name) return p;
  }
  return std::nullopt;
}

bool is_profile_name(std::string_view name) { return find_profile(name).has_value(); }

bool is_handheld_profile(std::string_view name) {
  const auto p = find_profile(name);
  return p && std::string_view(p->device_class) == "handheld";
}

std::string profile_names() {
  std::string out;
  for (const auto& p : profile_table()) {
    if (!out.empty()) out += ", ";
    out += p.name;
  }
  return out;
}

// Handheld with "hd" gives hd-handheld; an unknown class with "hd" fails the first loop and takes
// hd from the second.
ProfileRow profile_for_device(const std::string& device_class, const std::string& style) {
  const bool enhanced = style == "hd";
  const auto table = profile_table();
  for (const auto& p : table) {
    if (device_class == p.device_class && p.enhanced == enhanced) return p;
  }
  for (const auto& p : table) {
    if (std::string_view(p.device_class) == "desktop" && p.enhanced == enhanced) return p;
  }
  return table.front();
}

// A function-local static, so every caller shares one Panel, and a panel written at start-up is
// seen by every later resolve.
Panel& current_panel() {
  static Panel panel;
  return panel;
}

DisplayAuto display_auto_values(Panel panel, bool enhanced) {
  // An unknown or invalid panel gets scale 3 and skips the ratio test.
  if (panel.width <= 0 || panel.height <= 0) return {3, enhanced ? "widescreen" : "keep"};
  // Work in 64 bits: the panel comes from the environment and may be any 32-bit value.
  const long long w = panel.width, h = panel.height;
  // 16:10 exactly is not narrow: 1280x800 gives 12800 < 12800, which is false; 640x480 gives 6400
  // < 7680, which is narrow.
  const bool narrow = w * 10 < h * 16;  // narrower than 16:10
  // 1920x1080 gives min(1080/200, 1920/320) = min(5, 6) = 5; 640x480 (narrow) gives min(480/240,
  // 2) = 2.
  const long long d = std::min(h / (narrow ? 240 : 200), w / 320);
  // Clamped to 2..4, so 5 becomes 4 and 0 or 1 become 2.
  const int scale = d <= 1 ? 2 : d >= 5 ? 4 : static_cast<int>(d);
  if (narrow) return {scale, "4:3"};
  return {scale, enhanced ? "widescreen" : "keep"};
}

std::string resolve_profile_value(const ProfileRow& profile, std::size_t i) {
  const ProfileSetting& row = profile.rows[i];
  if (std::string_view(row.value) != "auto") return row.value;
  const DisplayAuto values = display_auto_values(current_panel(), profile.enhanced);
  if (std::string_view(row.key) == "render_scale") return std::to_string(values.render_scale);
  return values.aspect;
}

}  // namespace vardoke::options
