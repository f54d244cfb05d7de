#include "app/settings_keys.h"

#include <algorithm>
#include <string_view>

#include "app/command_line.h"
#include "app/profiles.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::app {

const SettingKey* find_setting_key(const std::string& key) {
  for (const auto& row : setting_keys()) {
    if (key == row.key) return &row;
  }
  return nullptr;
}

std::string setting_value_text(const PlaySettings& settings, const SettingKey& row) {
  switch (row.kind) {
    case SettingKind::kText:
      return settings.*row.text;
    case SettingKind::kInteger:
      return std::to_string(settings.*row.integer);
    case SettingKind::kBoolean:
      return settings.*row.boolean ? "true" : "false";
  }
  return {};
}

bool set_on_command_line(const PlaySettings& settings, const SettingKey& row) {
  return row.cli_mark >= 0 && settings.cli_set[static_cast<std::size_t>(row.cli_mark)] != 0;
}

void apply_setting_key(PlaySettings& settings, const SettingKey& row, const std::string& value) {
  switch (row.kind) {
    case SettingKind::kText:
      settings.*row.text = value;
      break;
    case SettingKind::kInteger:
      if (auto n = parse_whole_number(value.c_str())) settings.*row.integer = *n;
      break;
    case SettingKind::kBoolean:
      settings.*row.boolean = value == "true";
      break;
  }
  if (row.marker == SettingMarker::kEnhanceFromSettings) settings.enhance_from_settings = true;
  if (row.marker == SettingMarker::kGameDirFromSettings) settings.mark(kMarkGameDirFromSettings);
}

namespace {

// Numbers whose field has a range of its own; 0 is "automatic" where `zero_allowed`.
struct NumberRange {
  std::string_view key;
  int low;
  int high;
  bool zero_allowed;
};
constexpr NumberRange kNumberRanges[] = {
    {"render_scale", 1, 6, false},
    {"audio_rate", 8000, 192000, true},
    {"audio_buffer", 64, 16384, true},
    {"pad_deadzone", 0, 32767, true},
};

bool rule_allows(const PlaySettings& settings, const SettingKey& row, const std::string& value) {
  switch (row.rule) {
    case ApplyRule::kUnlessOnCommandLine:
      return !set_on_command_line(settings, row);
    case ApplyRule::kUnlessOnCommandLineEmpty:
      return !set_on_command_line(settings, row) && (settings.*row.text).empty();
    case ApplyRule::kWhileEmpty:
      return (settings.*row.text).empty();
    case ApplyRule::kWhileZero:
      return settings.*row.integer == 0;
    case ApplyRule::kAlways:
      return true;
    case ApplyRule::kWhenValueNonEmpty:
      return !value.empty();
  }
  return false;
}

}  // namespace

void apply_settings_map(PlaySettings& settings, const SettingsMap& effective) {
  for (const auto& row : setting_keys()) {
    auto it = effective.find(row.key);
    if (it != effective.end() && rule_allows(settings, row, it->second)) apply_setting_key(settings, row, it->second);
  }
}

void apply_style_rows(PlaySettings& settings, const SettingsMap& rows) {
  for (const auto& [key, value] : rows) {
    const SettingKey* row = find_setting_key(key);
    if (row && !set_on_command_line(settings, *row)) apply_setting_key(settings, *row, value);
  }
}

std::string setting_value_problem(const SettingKey& row, const std::string& value) {
  const std::string_view key = row.key;
  switch (row.kind) {
    case SettingKind::kBoolean:
      return value == "true" || value == "false" ? std::string() : "true|false";
    case SettingKind::kInteger: {
      const auto n = parse_whole_number(value.c_str());
      const auto* range = std::find_if(std::begin(kNumberRanges), std::end(kNumberRanges),
                                       [&](const NumberRange& r) { return r.key == key; });
      if (range == std::end(kNumberRanges)) return n ? std::string() : "a whole number";
      if (n && ((*n >= range->low && *n <= range->high) || (*n == 0 && range->zero_allowed))) return {};
      return (range->zero_allowed ? "0 or " : "") + std::to_string(range->low) + "-" + std::to_string(range->high);
    }
    case SettingKind::kText:
      if (key == "autofire") {
        return value == "off" || value == "slow" || value == "medium" || value == "fast" ? std::string()
                                                                                            : "off|slow|medium|fast";
      }
      if (key.starts_with("key_") && !presentation::binding_names_known(value)) return "key names, comma-separated";
      return {};
  }
  return {};
}

std::string shown_setting_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string ignored_value_line(std::string_view key, const std::string& value, const std::string& allowed,
                               std::string_view default_value) {
  return "vardoke: ignoring " + std::string(key) + " '" + shown_setting_text(value) + "' from the config file (" +
         allowed + ") \u2014 using '" + std::string(default_value) + "'\n";
}

std::vector<std::string> drop_bad_setting_values(SettingsMap& map) {
  std::vector<std::string> lines;
  for (const auto& row : setting_keys()) {
    const auto it = map.find(row.key);
    if (it == map.end()) continue;
    const std::string allowed = setting_value_problem(row, it->second);
    if (allowed.empty()) continue;
    lines.push_back(ignored_value_line(row.key, it->second, allowed, row.default_value));
    map.erase(it);
  }
  return lines;
}

SettingsMap settings_to_save(const SettingsMap& saved, const PlaySettings& settings, const CliArgs& args) {
  SettingsMap out = saved;
  if (!args.profile.empty()) merge_profile_rows(out, args.profile);
  for (const auto& row : setting_keys()) {
    if (!set_on_command_line(settings, row)) continue;
    const std::string_view key = row.key;
    std::string value = key == "game_dir" ? args.game_dir.string() : setting_value_text(settings, row);
    if (key == "enhance" && value.empty()) continue;
    out.insert_or_assign(row.key, std::move(value));
  }
  return out;
}

}  // namespace vardoke::app
