#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "options/env_numbers.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "core/file_read.h"
#include "core/file_write.h"
#include "core/shown_name.h"

namespace vardoke::app {
namespace {

namespace fs = std::filesystem;

// The C locale's white space.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void skip_space(std::string_view t, std::size_t& i) {
  while (i < t.size() && is_space(t[i])) ++i;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits of a "\u" escape at i (advanced past them), or -1.
long read_hex4(std::string_view t, std::size_t& i) {
  if (t.size() - i < 4) return -1;
  long v = 0;
  for (int k = 0; k < 4; ++k) {
    const int d = hex_digit(t[i + static_cast<std::size_t>(k)]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  i += 4;
  return v;
}

void append_utf8(std::string& s, long cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A "\u" escape (after the "u"), a surrogate pair taken whole, as UTF-8. False for a malformed escape,
// a lone surrogate or U+0000, which no setting can hold (it would cut a path short).
bool read_unicode_escape(std::string_view t, std::size_t& i, std::string& s) {
  long cp = read_hex4(t, i);
  if (cp <= 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (t.substr(i, 2) != "\\u") return false;
    i += 2;
    const long low = read_hex4(t, i);
    if (low < 0xDC00 || low > 0xDFFF) return false;
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  append_utf8(s, cp);
  return true;
}

// A string token from just after its opening quote to the next unescaped quote (consumed) or the end.
// `bad` is set when it holds an escape that cannot be decoded, or a NUL byte however it is spelt (as
// it is, or after a backslash): no setting can hold one.
std::string read_string(std::string_view t, std::size_t& i, bool& bad) {
  std::string s;
  while (i < t.size()) {
    const char c = t[i++];
    if (c == '"') return s;
    if (c == '\0' || (c == '\\' && i < t.size() && t[i] == '\0')) bad = true;
    if (c != '\\') {
      s += c;
      continue;
    }
    if (i >= t.size()) {  // a backslash at the very end stays a backslash
      s += '\\';
      return s;
    }
    const char e = t[i++];
    if (e == 'u') {
      if (!read_unicode_escape(t, i, s)) bad = true;
      continue;
    }
    s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
  }
  return s;
}

// A bare token: everything up to the next ',' or '}' (left in place), white space dropped throughout.
// `bad` is set for a NUL byte, as in a string.
std::string read_bare(std::string_view t, std::size_t& i, bool& bad) {
  std::string s;
  for (; i < t.size() && t[i] != ',' && t[i] != '}'; ++i) {
    if (t[i] == '\0') bad = true;
    if (!is_space(t[i])) s += t[i];
  }
  return s;
}

bool is_bare_value(const std::string& v) {
  if (v == "true" || v == "false") return true;
  std::size_t i = (!v.empty() && v[0] == '-') ? 1 : 0;
  if (i == v.size()) return false;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
  }
  return true;
}

// A bare value from i to the next ',' or '}' (left in place). True, false and whole numbers are taken
// with their white space dropped, so "tr ue" reads as true; anything else (null, a fraction, an
// exponent, a word of no kind) is kept raw, exactly as written up to its last non-blank byte. Empty
// for a value that is not there at all. `bad` is set for a NUL byte, as in a string.
std::string read_bare_value(std::string_view t, std::size_t& i, bool& bad) {
  const std::size_t start = i;
  std::string value = read_bare(t, i, bad);
  if (value.empty() || is_bare_value(value)) return value;
  std::size_t end = i;
  while (end > start && is_space(t[end - 1])) --end;
  return raw_json_value(t.substr(start, end - start));
}

// Deeper nesting than this, in a value the program keeps without reading it, counts as damage: no
// setting needs it, and the scan's memory stays small whatever the file holds.
constexpr std::size_t kMaxNesting = 64;

// An array or an object from its opening bracket at i to its matching closer (i is left after it),
// as the raw text it was written in. Strings inside are skipped whole, so that a bracket in one does
// not count. Empty when it is not closed before the end of the text, a closer does not match its
// opener, or it nests deeper than kMaxNesting; i is then at the end of the text. `bad` is set for a
// NUL byte, as in a string.
std::optional<std::string> read_nested(std::string_view t, std::size_t& i, bool& bad) {
  const std::size_t start = i;
  std::string closers;
  bool in_string = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\0') bad = true;
    if (in_string) {
      if (c == '"') in_string = false;
      if (c == '\\' && i + 1 < t.size()) {
        ++i;
        if (t[i] == '\0') bad = true;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (closers.size() == kMaxNesting) break;
      closers += c == '[' ? ']' : '}';
    } else if (c == ']' || c == '}') {
      if (c != closers.back()) break;
      closers.pop_back();
      if (closers.empty()) return raw_json_value(t.substr(start, ++i - start));
    }
  }
  i = t.size();
  return std::nullopt;
}

core::FileBytes read_whole_file(const fs::path& path) { return core::read_bounded_file(path, core::kSettingsFileLimit); }

std::string_view as_text(const core::FileBytes& file) {
  return {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
}

// A settings file over the size limit was never read, so it cannot be copied through memory either:
// the file itself becomes the backup (moved, or copied where it lives on another disk than the
// backup), and the write that follows makes a fresh one. False when it could be neither.
bool set_aside_oversized_file(const fs::path& path, const fs::path& backup, const std::string& why) {
  std::string problem;
  const fs::path target = core::write_target(path, problem);
  // The backup is held to the rule of every replaced file: a pipe or a device there stays as it is.
  const fs::path backup_target = target.empty() ? fs::path() : core::replaceable_target(backup, problem);
  std::error_code ec;
  if (!backup_target.empty()) {
    fs::rename(target, backup_target, ec);
    if (ec) {
      ec.clear();
      fs::copy_file(target, backup_target, fs::copy_options::overwrite_existing, ec);
    }
    problem = ec ? ec.message() : std::string();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "config: could not keep a copy of %s as %s (%s); leaving it unchanged\n",
                 path.string().c_str(), backup.string().c_str(), problem.c_str());
    return false;
  }
  std::fprintf(stderr, "config: %s; kept it as %s, and a fresh one takes its place\n", why.c_str(), backup.string().c_str());
  return true;
}

// Keeps a copy of a settings file that did not read to its end, so that rewriting it cannot drop the
// part that was not understood. False when such a file exists and could not be copied.
bool back_up_damaged_file(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;
  const core::FileBytes file = read_whole_file(path);
  if (file && parse_settings_text(as_text(file)).complete) return true;
  fs::path backup = path;
  backup += ".bak";
  if (file.problem == core::FileProblem::TooLarge) return set_aside_oversized_file(path, backup, file.message);
  std::string problem = file.message;
  if (!file || !core::replace_file(backup, file.bytes, problem)) {
    std::fprintf(stderr, "config: could not keep a copy of %s as %s (%s); leaving it unchanged\n",
                 path.string().c_str(), backup.string().c_str(), problem.c_str());
    return false;
  }
  std::fprintf(stderr, "config: %s could not be read to its end; kept a copy as %s\n", path.string().c_str(),
               backup.string().c_str());
  return true;
}

}  // namespace

SettingsParse parse_settings_text(std::string_view t) {
  SettingsParse out;
  std::size_t i = t.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  skip_space(t, i);
  if (i == t.size()) return out;
  if (t[i] != '{') {
    out.complete = false;
    return out;
  }
  ++i;
  // A pair without a value, or a value that ends the scan, leaves the file not read to its end.
  bool damaged = false;
  while (i < t.size()) {
    skip_space(t, i);
    if (i >= t.size() || t[i] != '"') break;
    ++i;
    bool bad = false;
    std::string key = read_string(t, i, bad);
    skip_space(t, i);
    if (i >= t.size() || t[i] != ':') break;
    ++i;
    skip_space(t, i);
    std::string value;
    if (i < t.size() && t[i] == '"') {
      ++i;
      value = read_string(t, i, bad);
    } else if (i < t.size() && (t[i] == '[' || t[i] == '{')) {
      std::optional<std::string> nested = read_nested(t, i, bad);
      if (!nested) {
        damaged = true;
        break;
      }
      value = std::move(*nested);
    } else {
      value = read_bare_value(t, i, bad);
      if (value.empty()) damaged = true;
    }
    if (bad) {
      out.refused.push_back(key);
    } else {
      out.map.insert_or_assign(std::move(key), std::move(value));
    }
    skip_space(t, i);
    if (i < t.size() && t[i] == ',') ++i;
  }
  bool closed = i < t.size() && t[i] == '}';
  if (closed) {
    ++i;
    skip_space(t, i);
  }
  out.complete = !damaged && closed && i == t.size();
  return out;
}

std::string raw_json_value(std::string_view json) {
  std::string value(1, kRawJsonMark);
  value += json;
  return value;
}

bool is_raw_json(std::string_view value) { return !value.empty() && value[0] == kRawJsonMark; }

std::string_view raw_json_text(std::string_view value) { return is_raw_json(value) ? value.substr(1) : value; }

std::string json_escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == '\f') {
      out += "\\f";
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string format_settings(const SettingsMap& map) {
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += ",\n";
    first = false;
    out += "  \"" + json_escape(key) + "\": ";
    if (is_raw_json(value)) {
      out += raw_json_text(value);
    } else {
      out += is_bare_value(value) ? value : "\"" + json_escape(value) + "\"";
    }
  }
  out += "\n}\n";
  return out;
}

std::string settings_path() {
#ifdef _WIN32
  constexpr const char* kTail = "\\vardoke\\play.json";
#else
  constexpr const char* kTail = "/vardoke/play.json";
#endif
  if (auto xdg = options::env_text("XDG_CONFIG_HOME"); !xdg.empty()) return xdg + "/vardoke/play.json";
#ifndef _WIN32
  if (auto home = options::env_text("HOME"); !home.empty()) return home + "/.config/vardoke/play.json";
#endif
  if (auto appdata = options::env_text("APPDATA"); !appdata.empty()) return appdata + kTail;
  if (auto profile = options::env_text("USERPROFILE"); !profile.empty()) return profile + kTail;
  return "vardoke-play.json";
}

SettingsMap read_settings_file() { return read_settings_file(fs::path(settings_path())); }

SettingsMap read_settings_file(const fs::path& path) { return read_settings_report(path).map; }

SettingsRead read_settings_report(const fs::path& path) {
  const core::FileBytes file = read_whole_file(path);
  if (!file) {
    SettingsRead read;
    if (file.problem != core::FileProblem::Missing) read.problems.push_back("config: ignoring " + file.message + "\n");
    return read;
  }
  return read_settings_report(as_text(file), path);
}

SettingsRead read_settings_report(std::string_view text, const fs::path& path) {
  SettingsRead read;
  SettingsParse parse = parse_settings_text(text);
  read.map = std::move(parse.map);
  if (!parse.complete) {
    read.problems.push_back("config: " + path.string() + " could not be read to its end; using the " +
                            std::to_string(read.map.size()) + " settings before the damage\n");
  }
  for (const std::string& key : parse.refused) {
    read.problems.push_back("config: ignoring the value of '" + core::shown_text(key) + "' in " + path.string() +
                            " (an escape that cannot be decoded)\n");
  }
  return read;
}

bool write_settings_file(const SettingsMap& map) { return write_settings_file(fs::path(settings_path()), map); }

bool write_settings_file(const fs::path& path, const SettingsMap& map) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);  // the write reports failures
  if (!back_up_damaged_file(path)) return false;
  const std::string text = format_settings(map);
  std::string problem;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!core::replace_file(path, std::span<const std::uint8_t>(bytes, text.size()), problem)) {
    std::fprintf(stderr, "config: could not save %s: %s\n", path.string().c_str(), problem.c_str());
    return false;
  }
  return true;
}

}  // namespace vardoke::app
