/*
 * Expands a leading tilde into the home folder, and holds the process-wide bug-report folder
 * chosen in the settings.
 */
#include "app/home_path.h"

#include <cstdlib>

namespace vardoke::app {

std::string expand_home_path(const std::string& text) {
  if (text.empty() || text[0] != '~') return text;
  // A tilde followed by anything other than a slash, as in "~x", is returned unchanged.
  if (text.size() > 1 && text[1] != '/' && text[1] != '\\') return text;
  const char* home = std::getenv("HOME");
  if (!home || !*home) home = std::getenv("USERPROFILE");
  if (!home || !*home) return text;
  return std::string(home) + text.substr(1);
}

std::string& bug_report_dir_override() {
  static std::string dir;
  return dir;
}

}  // namespace vardoke::app
