/*
 * Chooses the bug-report folder from VARDOKE_BUG_DIR, the home folder or a relative fallback.
 */
#include "presentation/session/bug_report_dir.h"

#include <cstdlib>
#include <filesystem>

namespace vardoke::presentation {
namespace {

std::string home_folder() {
  // HOME is tried before USERPROFILE, and an empty value counts as unset.
  for (const char* name : {"HOME", "USERPROFILE"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

std::string resolve_bug_report_dir() {
  const std::string home = home_folder();
  const char* dir = std::getenv("VARDOKE_BUG_DIR");
  if (dir != nullptr && *dir != '\0') {
    const std::string text = dir;
    // Only a lone "~", or "~" followed by a slash or backslash, expands; with home "/h", "~/bugs"
    // becomes "/h/bugs", while "~x" is kept as written.
    const bool tilde = text[0] == '~' && (text.size() == 1 || text[1] == '/' || text[1] == '\\');
    return tilde && !home.empty() ? home + text.substr(1) : text;
  }
  if (!home.empty()) return (std::filesystem::path(home) / "vardoke" / "bug_reports").string();
  return "bug_reports";
}

}  // namespace vardoke::presentation
