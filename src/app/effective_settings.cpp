/*
 * Layers settings into one map with insert_or_assign, so each later layer replaces the keys it
 * shares with an earlier one. build_effective_settings applies the default profile with its
 * device's button rows, then the saved file, then --profile, and keeps the device class of the
 * last profile found.
 */
#include "app/effective_settings.h"

#include "app/pad_layout_settings.h"
#include "core/failure_line.h"

namespace vardoke::app {

void merge_profile_rows(SettingsMap& map, const std::string& name) {
  const auto profile = options::find_profile(name);
  if (!profile) return;
  std::vector<std::string> values;
  // resolve_profile_value is given only the profile and a row index, never the map, and every
  // value is resolved before any is written.
  for (std::size_t i = 0; i < profile->rows.size(); ++i) values.push_back(options::resolve_profile_value(*profile, i));
  for (std::size_t i = 0; i < profile->rows.size(); ++i) map.insert_or_assign(profile->rows[i].key, values[i]);
}

EffectiveSettings build_effective_settings(const SettingsMap& saved, const std::string& profile,
                                           const std::string& default_profile) {
  EffectiveSettings out;
  if (!default_profile.empty()) {
    if (const auto p = options::find_profile(default_profile)) {
      merge_profile_rows(out.map, default_profile);
      out.device_class = p->device_class;
      // Button rows follow only the default profile, so saved pad keys and --profile rows written
      // afterwards replace them.
      apply_layout_rows(out.map, out.device_class);
    } else {
      // Only the default profile gives a notice; an unknown --profile below is passed over
      // silently and leaves device_class as it was.
      out.notices.push_back(core::failure_line("unknown --default-profile '" + default_profile +
                                               "' — using the desktop defaults (known: " + options::profile_names() + ")"));
    }
  }
  for (const auto& [key, value] : saved) out.map.insert_or_assign(key, value);
  if (!profile.empty()) {
    if (const auto p = options::find_profile(profile)) {
      merge_profile_rows(out.map, profile);
      out.device_class = p->device_class;
    }
  }
  return out;
}

}  // namespace vardoke::app
