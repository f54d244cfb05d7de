#pragma once
// The settings file "play.json": a JSON object of text keys and text, boolean or integer values, and
// values of any other JSON type kept for keys the program does not use.
// Reading is lenient (a damaged file keeps the pairs before the damage); writing goes to a temporary
// file that is then renamed over the old one, so the file is never half-written under its own name.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>


namespace vardoke::app {

// Key text to value text, ordered by byte-wise comparison of the keys.
using SettingsMap = std::map<std::string, std::string>;

// A value that is no string, true, false or whole number (an array, an object, null, a fraction, an
// exponent, a bare word of no kind) is held in the map raw: the exact JSON text it was read from
// behind this mark, which no value read from a file or given on a command line can begin with (the
// reader refuses a NUL byte). The writer puts it back as it was, so a key the program does not use
// keeps its value whatever its type; a key the program uses takes no raw value (see
// drop_bad_setting_values).
inline constexpr char kRawJsonMark = '\0';
std::string raw_json_value(std::string_view json);
bool is_raw_json(std::string_view value);
// The JSON text of a raw value as the file holds it; any other value as it is.
std::string_view raw_json_text(std::string_view value);

struct SettingsParse {
  SettingsMap map;
  // True when the text was read to its end: one object, closed, with nothing but white space after it,
  // or nothing but white space at all. A false result means some of the text was not understood.
  bool complete = true;
  // Keys whose string value held an escape that cannot be decoded (a "\u0000", a lone surrogate, a
  // "\u" without four hex digits); they are left out of `map`.
  std::vector<std::string> refused;
};

// The file's pairs and what a player is told about it: one "config:" line (ending in a line feed) for
// a file that is refused (a folder, a pipe, too large) or unreadable, one when it could not be read to
// its end, one per refused value. A missing file has no lines.
struct SettingsRead {
  SettingsMap map;
  std::vector<std::string> problems;
};

// Reads the settings text. A leading UTF-8 byte-order mark is skipped; escapes "\uXXXX" (surrogate
// pairs too) are decoded to UTF-8. Raw values are scanned without recursion and may nest 64 deep.
SettingsParse parse_settings_text(std::string_view text);
// The file's exact text for a map: sorted keys, two-blank indent, bare true/false/integers, raw values
// as they were read (one that spans lines keeps its own inner lines).
std::string format_settings(const SettingsMap& map);
// A JSON string's inside: a backslash before every double quote and every backslash, the control
// characters below 0x20 as "\n", "\t", "\r", "\b", "\f" or "\u00XX"; every other byte unchanged.
std::string json_escape(std::string_view text);

// XDG_CONFIG_HOME/vardoke, else HOME/.config/vardoke, else APPDATA, else USERPROFILE (each with a
// "vardoke" folder), else "vardoke-play.json" in the working folder.
std::string settings_path();

// The file's pairs; empty when the file is absent, unreadable or not an object. Prints nothing.
SettingsMap read_settings_file();
SettingsMap read_settings_file(const std::filesystem::path& path);
SettingsRead read_settings_report(const std::filesystem::path& path);
// The same for text already read from `path` (named in the lines only).
SettingsRead read_settings_report(std::string_view text, const std::filesystem::path& path);

// Replaces the file with the map (written, flushed to the disk, renamed over it; a file that is a
// symbolic link is written through); true on success. Failures print one "config:" line, remove the
// temporary and leave the previous file intact. When the previous file could not be read to its end,
// a copy of it is kept as "<name>.bak" first (with one "config:" line), so a damaged file's settings
// are never lost silently; one over the size limit is itself moved there, so it cannot block every
// later write.
[[nodiscard]] bool write_settings_file(const SettingsMap& map);
[[nodiscard]] bool write_settings_file(const std::filesystem::path& path, const SettingsMap& map);

}  // namespace vardoke::app
