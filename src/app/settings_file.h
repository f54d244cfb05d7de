#pragma once
// The settings file "play.json" and the keys it holds.
#include <map>
#include <string>

#include "app/option_records.h"

namespace vardoke::app {

// Key text to value text, ordered by byte-wise comparison of the keys.
using SettingsMap = std::map<std::string, std::string>;

std::string settings_path();
SettingsMap read_settings_file();
bool write_settings_file(const SettingsMap& map);

// Applies the layered settings beneath the command line, key by key, where each key's rule allows.
void apply_settings_map(PlaySettings& settings, const SettingsMap& effective);
// Applies a chosen style's rows: every key that is a settings key and was not set on the command line.
void apply_style_rows(PlaySettings& settings, const SettingsMap& rows);
// What --save-config writes.
SettingsMap settings_to_save(const SettingsMap& saved, PlaySettings& settings, CliArgs& args);

}  // namespace vardoke::app
