#include "app/profiles.h"

namespace vardoke::app {

bool is_profile_name(std::string_view name) {
  for (auto p : kProfileNames) {
    if (p == name) return true;
  }
  return false;
}

std::string profile_names_joined() {
  std::string out;
  for (auto p : kProfileNames) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

}  // namespace vardoke::app

namespace vardoke::app {

// This build has no profile rows yet: the layers are the settings file alone.
void probe_panel(const std::string&, const std::string&) {}

EffectiveSettings build_effective_settings(const SettingsMap& saved, const std::string&, const std::string&) {
  EffectiveSettings out;
  out.map = saved;
  return out;
}

void merge_profile_rows(SettingsMap&, const std::string&) {}

std::string profile_for_device(const std::string&, const std::string&) { return {}; }

}  // namespace vardoke::app
