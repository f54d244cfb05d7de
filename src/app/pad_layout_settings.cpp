/*
 * Builds a ButtonLayout from the options' five pad fields, and copies a device's default layout
 * into a settings map key by key.
 */
#include "app/pad_layout_settings.h"

namespace vardoke::app {

options::ButtonLayout button_layout_of(const presentation::PresentationOptions& options) {
  return options::ButtonLayout(options.pad_jump, options.pad_attack, options.pad_confirm, options.pad_back, options.pad_pause);
}

void apply_layout_rows(SettingsMap& map, const std::string& device_class) {
  const auto name = options::default_button_layout(device_class);
  if (!name) return;
  const auto row = options::find_button_layout(*name);
  if (!row) return;
  const options::ButtonLayout layout(*row);
  // Each row pairs a key with a member pointer into the layout; keys already in the map are
  // overwritten.
  for (const auto& key : options::pad_key_rows()) map.insert_or_assign(key.key, layout.*key.layout);
}

}  // namespace vardoke::app
