#pragma once
// The 37 settings keys that map onto PlaySettings fields, and the rules by which the layered settings
// are applied beneath the command line.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_records.h"
#include "app/settings_file.h"

namespace vardoke::app {

enum class SettingKind { kText, kInteger, kBoolean };

// When a key of the layered settings may be applied.
enum class ApplyRule : int {
  kUnlessOnCommandLine = 0,       // unless the field's command-line mark is set
  kUnlessOnCommandLineEmpty = 1,  // as 0, and only while the field is still empty
  kWhileEmpty = 2,                // only while the field is still empty (a command-line value fills it)
  kWhileZero = 3,                 // only while the field is still 0 (likewise)
  kAlways = 4,                    // no command-line option sets the field
  kWhenValueNonEmpty = 5,         // only when the value in the map is non-empty
};

// What applying a key sets besides its field.
enum class SettingMarker { kNone, kEnhanceFromSettings, kGameDirFromSettings };

struct SettingKey {
  const char* key;
  SettingKind kind;
  std::string PlaySettings::*text = nullptr;
  int PlaySettings::*integer = nullptr;
  bool PlaySettings::*boolean = nullptr;
  ApplyRule rule;
  int cli_mark = -1;  // the cli_set byte the command line sets for this field, or -1
  SettingMarker marker = SettingMarker::kNone;
  const char* default_value = "";  // the value of a fresh PlaySettings, as text
};

// The 37 rows in application order.
std::span<const SettingKey> setting_keys();
const SettingKey* find_setting_key(const std::string& key);

// The field's value as text: integers in decimal, booleans "true" or "false".
std::string setting_value_text(const PlaySettings& settings, const SettingKey& row);
// Whether the command line set the row's field (it has a mark and that byte is 1).
bool set_on_command_line(const PlaySettings& settings, const SettingKey& row);

// Stores one value by the row's kind (an integer that does not parse leaves the field; a boolean is
// true only for "true"), then sets the row's marker.
void apply_setting_key(PlaySettings& settings, const SettingKey& row, const std::string& value);
// Applies the layered settings in table order, each key only where its rule allows.
void apply_settings_map(PlaySettings& settings, const SettingsMap& effective);
// Applies a chosen style's rows in map order: every key that is a settings key and was not set on the
// command line; the apply rules are not consulted.
void apply_style_rows(PlaySettings& settings, const SettingsMap& rows);
// What --save-config writes: the saved map, the --profile rows, then every value the command line set.
SettingsMap settings_to_save(const SettingsMap& saved, const PlaySettings& settings, const CliArgs& args);

// The values a settings key accepts beyond its kind, as shown to a player ("true|false", "0-100",
// "off|slow|medium|fast", ...); empty when `value` is one of them.
std::string setting_value_problem(const SettingKey& row, const std::string& value);
// The line that tells a player a saved value is not used: "settings: ignoring KEY 'VALUE' in PATH
// (ALLOWED); using 'DEFAULT'" ("using the default" for an empty default, and what the program uses
// for a default 0 that stands for it: "using the default, 2048 frames").
std::string ignored_value_line(std::string_view key, const std::string& value, const std::string& allowed,
                               std::string_view default_value, std::string_view path);
// Checks the values of the settings file at `path` once at start, one line for each it changes:
// a value its key does not accept (a boolean that is not true or false, a number that does not parse
// or lies outside its range, an unknown word or key name, a menu volume outside 0-100, an array, an
// object, null or a fraction where the key takes a text, a boolean or a whole number) is removed, so
// that the default applies and a rewrite does not keep it; a render scale outside 2-6 becomes the
// nearest of them and an audio buffer that is no power of two the size the mixer takes instead.
std::vector<std::string> drop_bad_setting_values(SettingsMap& map, std::string_view path);
// One line for each key that is neither a setting nor one the menus keep (a mis-cased "Render_Scale",
// a "sound_card"), for the first kUnknownKeysSaid of them in key order, then one line with the count
// of the rest: a file full of strange keys does not flood the terminal. Such keys stay in the map, so
// that a rewrite keeps them.
inline constexpr std::size_t kUnknownKeysSaid = 5;
std::vector<std::string> unknown_setting_keys(const SettingsMap& map, std::string_view path);

}  // namespace vardoke::app
