#include "app/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vardoke::app {
namespace {

std::string env_text(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string settings_path() {
  std::filesystem::path folder;
  if (auto xdg = env_text("XDG_CONFIG_HOME"); !xdg.empty()) {
    folder = std::filesystem::path(xdg) / "vardoke";
  } else if (auto home = env_text("HOME"); !home.empty()) {
    folder = std::filesystem::path(home) / ".config" / "vardoke";
  } else if (auto appdata = env_text("APPDATA"); !appdata.empty()) {
    folder = std::filesystem::path(appdata) / "vardoke";
  } else if (auto profile = env_text("USERPROFILE"); !profile.empty()) {
    folder = std::filesystem::path(profile) / "vardoke";
  }
  return (folder / "play.json").string();
}

// This build keeps no settings file: nothing is read and nothing is written.
SettingsMap read_settings_file() { return {}; }

bool write_settings_file(const SettingsMap&) {
  std::fprintf(stderr, "settings: this build cannot write %s\n", settings_path().c_str());
  return false;
}

void apply_settings_map(PlaySettings&, const SettingsMap&) {}

void apply_style_rows(PlaySettings&, const SettingsMap&) {}

SettingsMap settings_to_save(const SettingsMap& saved, PlaySettings&, CliArgs&) { return saved; }

}  // namespace vardoke::app
