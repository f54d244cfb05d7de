#include "app/first_run.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vardoke::app {
namespace {

bool env_starts_with_1(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '1';
}

}  // namespace

bool first_run_gui_allowed() {
  if (env_starts_with_1("VARDOKE_NO_GUI")) return false;
  if (env_starts_with_1("VARDOKE_FORCE_GUI") || std::getenv("VARDOKE_FIRSTRUN_ANSWER")) return true;
  return !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) && !isatty(STDERR_FILENO);
}

// This build shows no first-run screens: no style question, no folder picker.
std::string ask_play_style() { return {}; }

std::optional<std::filesystem::path> run_first_run_screens(const std::filesystem::path&, const std::string&,
                                                           std::string*, const std::string&) {
  return std::nullopt;
}

}  // namespace vardoke::app
