/*
 * Checks and applies the file's pairs against the key table. drop_bad_setting_values erases values
 * of the wrong kind or range and rewrites clamped render_scale and audio_buffer values, producing
 * a "settings:" line for each. unknown_setting_keys reports keys that neither the table nor the
 * menus know. apply_settings_map copies values into PlaySettings under each row's rule, and
 * settings_to_save lays command-line values over the saved map. find_setting_key and
 * set_on_command_line are the shared lookups that all of these go through.
 */
#include "app/settings_keys.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/command_line.h"
#include "app/effective_settings.h"
#include "app/setting_values.h"
#include "core/ascii_case.h"
#include "core/shown_name.h"
#include "presentation/input/key_bindings.h"

namespace vardoke::app {

// Walks the table with an exact, case-sensitive compare. nullptr means the key is no setting, and
// callers then fall back to the menu keys or skip it.
const SettingKey* find_setting_key(const std::string& key) {
  for (const auto& row : setting_keys()) {
    if (key == row.key) return &row;
  }
  return nullptr;
}

// Booleans become "true" or "false" and integers become decimal text, which is the form
// apply_setting_key and setting_value_problem accept back.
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

// An integer that does not parse leaves the member unchanged. Any boolean text other than "true"
// gives false. The marker is recorded even when the value is empty.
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

// kWhileEmpty and kUnlessOnCommandLineEmpty read row.text, and kWhileZero reads row.integer, so
// each rule fits only rows of that kind. For example, audio_rate still 0 takes the file's "48000",
// but an audio_rate already at 44100 keeps it.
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

// Rows are visited in table order, not map order, and a key missing from the map leaves its member
// as it is.
void apply_settings_map(PlaySettings& settings, const SettingsMap& effective) {
  for (const auto& row : setting_keys()) {
    auto it = effective.find(row.key);
    // A raw value is no value of any kind a setting takes; the start says so and drops it before this.
    if (it == effective.end() || is_raw_json(it->second)) continue;
    if (rule_allows(settings, row, it->second)) apply_setting_key(settings, row, it->second);
  }
}

// Unlike apply_settings_map, this ignores each row's rule and only yields to the command line. It
// applies keys in the map's sorted order and skips keys that are no setting.
void apply_style_rows(PlaySettings& settings, const SettingsMap& rows) {
  for (const auto& [key, value] : rows) {
    const SettingKey* row = find_setting_key(key);
    if (row && !set_on_command_line(settings, *row)) apply_setting_key(settings, *row, value);
  }
}

// An empty result means the value is accepted. Otherwise the result is the text shown in
// parentheses of the ignored line: for example, a boolean "yes" gives "true|false", and an
// out-of-range integer gives its range text.
std::string setting_value_problem(const SettingKey& row, const std::string& value) {
  const std::string_view key = row.key;
  switch (row.kind) {
    case SettingKind::kBoolean:
      return value == "true" || value == "false" ? std::string() : "true|false";
    case SettingKind::kInteger: {
      const auto n = parse_whole_number(value.c_str());
      const SettingRange* range = find_setting_range(key);
      if (n && (range == nullptr || in_setting_range(*range, *n))) return {};
      return range == nullptr ? "a whole number" : range_text(*range);
    }
    case SettingKind::kText:
      if (const SettingWords* words = find_setting_words(key)) {
        return setting_word_allowed(*words, value) ? std::string() : listed_words(*words);
      }
      if (key.starts_with("key_") && (is_raw_json(value) || !presentation::binding_names_known(value))) {
        return "key names, comma-separated";
      }
      return is_raw_json(value) ? "a text in double quotes" : std::string();
  }
  return {};
}

std::string ignored_value_line(std::string_view key, const std::string& value, const std::string& allowed,
                               std::string_view default_value, std::string_view path) {
  return "settings: ignoring " + std::string(key) + " '" + core::shown_text(raw_json_text(value)) + "' in " +
         core::shown_text(path) + " (" + allowed + "); using " + used_default_text(key, default_value) + "\n";
}

namespace {

// Keys the menus keep in the file besides the table's, with their defaults. The program reads them
// only there; a dotted key ("dev.perf", "report.tag") is the menus' own as well.
struct MenuKey {
  const char* key;
  const char* default_value;
};
constexpr MenuKey kMenuKeys[] = {{"music_volume", "100"}, {"sfx_volume", "100"}, {"fullscreen", "0"}};
constexpr std::string_view kMenuKeyPrefixes[] = {"dev.", "report.", "cheat.", "menu."};

bool menu_key(std::string_view key) {
  return std::any_of(std::begin(kMenuKeys), std::end(kMenuKeys), [&](const MenuKey& k) { return key == k.key; }) ||
         std::any_of(std::begin(kMenuKeyPrefixes), std::end(kMenuKeyPrefixes),
                     [&](std::string_view prefix) { return key.starts_with(prefix); });
}

// What a key that is no setting was probably meant to be.
std::string unknown_key_hint(std::string_view key) {
  if (key == "sound_card") return " (--sound-card sets music_device and sfx_backend, which the file keeps)";
  for (const auto& row : setting_keys()) {
    // A case-insensitive match, so "Render_Scale" suggests 'render_scale'.
    if (core::equal_ignoring_ascii_case(key, row.key)) return " (did you mean '" + std::string(row.key) + "'?)";
  }
  for (const MenuKey& row : kMenuKeys) {
    if (core::equal_ignoring_ascii_case(key, row.key)) return " (did you mean '" + std::string(row.key) + "'?)";
  }
  return {};
}

// What a menu key takes when its value is not that ("0-100", "0|1"), else empty.
std::string menu_value_problem(std::string_view key, const std::string& value) {
  // fullscreen takes only "0" or "1". The volumes are checked only when find_setting_range knows a
  // range for them, and otherwise any value passes.
  if (key == "fullscreen") return value == "0" || value == "1" ? std::string() : "0|1";
  const SettingRange* range = find_setting_range(key);
  if (range == nullptr) return {};
  const auto n = parse_whole_number(value.c_str());
  return n && in_setting_range(*range, *n) ? std::string() : range_text(*range);
}

}  // namespace

// Table keys are checked first, then menu keys, and the lines come in that order. A failing value
// is erased, so the default stays in force. render_scale and audio_buffer are kept but rewritten
// when their note is non-empty.
std::vector<std::string> drop_bad_setting_values(SettingsMap& map, std::string_view path) {
  std::vector<std::string> lines;
  const std::string in_file = " in " + core::shown_text(path);
  for (const auto& row : setting_keys()) {
    const auto it = map.find(row.key);
    if (it == map.end()) continue;
    const std::string allowed = setting_value_problem(row, it->second);
    if (!allowed.empty()) {
      lines.push_back(ignored_value_line(row.key, it->second, allowed, row.default_value, path));
      map.erase(it);
      continue;
    }
    const std::string_view key = row.key;
    if (key == "render_scale") {
      // This value already passed setting_value_problem as an integer, so it parses here.
      const int requested = parse_whole_number(it->second.c_str()).value_or(0);
      const std::string note = render_scale_note("settings: render_scale " + std::to_string(requested) + in_file, requested);
      if (!note.empty()) {
        lines.push_back(note);
        it->second = std::to_string(clamped_render_scale(requested));
      }
    } else if (key == "audio_buffer") {
      const int frames = parse_whole_number(it->second.c_str()).value_or(0);
      const std::string note = audio_buffer_note("settings: audio_buffer " + std::to_string(frames) + in_file, frames);
      if (!note.empty()) {
        lines.push_back(note);
        // When no rounded size comes back, the value is rewritten with the same number it had.
        it->second = std::to_string(rounded_audio_buffer(frames).value_or(frames));
      }
    }
  }
  for (const MenuKey& row : kMenuKeys) {
    const auto it = map.find(row.key);
    if (it == map.end()) continue;
    const std::string allowed = menu_value_problem(row.key, it->second);
    if (allowed.empty()) continue;
    lines.push_back(ignored_value_line(row.key, it->second, allowed, row.default_value, path));
    map.erase(it);
  }
  return lines;
}

// At most kUnknownKeysSaid keys are named. The rest are only counted into one closing line, with
// "key" or "keys" chosen by that count.
std::vector<std::string> unknown_setting_keys(const SettingsMap& map, std::string_view path) {
  std::vector<std::string> lines;
  const std::string in_file = " in " + core::shown_text(path);
  std::size_t more = 0;
  for (const auto& [key, value] : map) {
    if (find_setting_key(key) != nullptr || menu_key(key)) continue;
    if (lines.size() == kUnknownKeysSaid) {
      ++more;
      continue;
    }
    lines.push_back("settings: unknown key '" + core::shown_text(key) + "'" + in_file + unknown_key_hint(key) +
                    "; kept in the file, not used\n");
  }
  if (more > 0) {
    lines.push_back("settings: " + std::to_string(more) + (more == 1 ? " more unknown key" : " more unknown keys") +
                    in_file + "; kept in the file, not used\n");
  }
  return lines;
}

// Starting from the saved map keeps unknown and menu keys. Profile rows are merged in next, and
// only rows marked as set on the command line overwrite them after that. game_dir is written from
// the argument's own path. An empty enhance is not written, so it leaves the saved value in place.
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
