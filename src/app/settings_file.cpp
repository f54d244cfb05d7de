#include "app/settings_file.h"
#include "options/number_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace vardoke::app {
namespace {

namespace fs = std::filesystem;

// The C locale's white space.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void skip_space(std::string_view t, std::size_t& i) {
  while (i < t.size() && is_space(t[i])) ++i;
}

// A string token from just after its opening quote to the next unescaped quote (consumed) or the end.
std::string read_string(std::string_view t, std::size_t& i) {
  std::string s;
  while (i < t.size()) {
    const char c = t[i++];
    if (c == '"') return s;
    if (c != '\\') {
      s += c;
      continue;
    }
    if (i >= t.size()) {  // a backslash at the very end stays a backslash
      s += '\\';
      return s;
    }
    const char e = t[i++];
    s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
  }
  return s;
}

// A bare token: everything up to the next ',' or '}' (left in place), white space dropped throughout.
std::string read_bare(std::string_view t, std::size_t& i) {
  std::string s;
  for (; i < t.size() && t[i] != ',' && t[i] != '}'; ++i) {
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

std::optional<std::string> read_whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

// Keeps a copy of a settings file that did not read to its end, so that rewriting it cannot drop the
// part that was not understood. False when such a file exists and could not be copied.
bool back_up_damaged_file(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;
  const auto bytes = read_whole_file(path);
  if (bytes && parse_settings_text(*bytes).complete) return true;
  fs::path backup = path;
  backup += ".bak";
  fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "config: could not keep a copy of %s as %s (%s); leaving it unchanged\n",
                 path.string().c_str(), backup.string().c_str(), ec.message().c_str());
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
  while (i < t.size()) {
    skip_space(t, i);
    if (i >= t.size() || t[i] != '"') break;
    ++i;
    std::string key = read_string(t, i);
    skip_space(t, i);
    if (i >= t.size() || t[i] != ':') break;
    ++i;
    skip_space(t, i);
    std::string value;
    if (i < t.size() && t[i] == '"') {
      ++i;
      value = read_string(t, i);
    } else {
      value = read_bare(t, i);
    }
    out.map.insert_or_assign(std::move(key), std::move(value));
    skip_space(t, i);
    if (i < t.size() && t[i] == ',') ++i;
  }
  bool closed = i < t.size() && t[i] == '}';
  if (closed) {
    ++i;
    skip_space(t, i);
  }
  out.complete = closed && i == t.size();
  return out;
}

std::string json_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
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
    out += is_bare_value(value) ? value : "\"" + json_escape(value) + "\"";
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
  if (auto xdg = env_text("XDG_CONFIG_HOME"); !xdg.empty()) return xdg + "/vardoke/play.json";
#ifndef _WIN32
  if (auto home = env_text("HOME"); !home.empty()) return home + "/.config/vardoke/play.json";
#endif
  if (auto appdata = env_text("APPDATA"); !appdata.empty()) return appdata + kTail;
  if (auto profile = env_text("USERPROFILE"); !profile.empty()) return profile + kTail;
  return "vardoke-play.json";
}

SettingsMap read_settings_file() { return read_settings_file(fs::path(settings_path())); }

SettingsMap read_settings_file(const fs::path& path) {
  const auto bytes = read_whole_file(path);
  if (!bytes) return {};
  return parse_settings_text(*bytes).map;
}

bool write_settings_file(const SettingsMap& map) { return write_settings_file(fs::path(settings_path()), map); }

bool write_settings_file(const fs::path& path, const SettingsMap& map) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);  // the open reports failures
  if (!back_up_damaged_file(path)) return false;

  fs::path tmp = path;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.string().c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "config: could not open %s for writing\n", tmp.string().c_str());
    return false;
  }
  const std::string text = format_settings(map);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok && !std::ferror(f);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "config: write to %s failed\n", tmp.string().c_str());
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "config: could not save %s (%s)\n", path.string().c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace vardoke::app
