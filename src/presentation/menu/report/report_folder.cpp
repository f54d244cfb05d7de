#include <cstdlib>

#include "options/env_numbers.h"
#include "presentation/menu/report/bug_report.h"

namespace vardoke::presentation {

using options::env_text;

std::string home_folder() {
  std::string home = env_text("HOME");
  return home.empty() ? env_text("USERPROFILE") : home;
}

std::string expand_home_path(const std::string& path) {
  if (path.empty() || path[0] != '~') return path;
  if (path.size() > 1 && path[1] != '/' && path[1] != '\\') return path;
  const std::string home = home_folder();
  if (home.empty()) return path;
  return home + path.substr(1);
}

std::string& configured_bug_report_dir() {
  static std::string dir;
  return dir;
}

std::string resolve_bug_report_dir() {
  const std::string env = env_text("VARDOKE_BUG_DIR");
  if (!env.empty()) return expand_home_path(env);
  if (!configured_bug_report_dir().empty()) return configured_bug_report_dir();
  const std::string home = home_folder();
  if (!home.empty()) return (std::filesystem::path(home) / "vardoke" / "bug_reports").string();
  return "bug_reports";
}

std::filesystem::path fallback_bug_report_dir() {
  std::string base = env_text("XDG_CONFIG_HOME");
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return std::filesystem::path(base) / "vardoke" / "bug_reports";
}

}  // namespace vardoke::presentation
