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

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

// A file manager runs inside a graphical session, which names its display.
bool display_named() { return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY"); }

}  // namespace

bool first_run_gui_allowed() {
  if (env_starts_with_1("VARDOKE_NO_GUI")) return false;
  if (env_starts_with_1("VARDOKE_FORCE_GUI") || std::getenv("VARDOKE_FIRSTRUN_ANSWER")) return true;
  // Without a display, streams that are no terminal mean a script or a service, not a file manager.
  if (!display_named()) return false;
  return !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) && !isatty(STDERR_FILENO);
}

// This build shows no first-run screens: no style question, no folder picker.
std::string ask_play_style() { return {}; }

std::optional<std::filesystem::path> run_first_run_screens(const std::filesystem::path&, const std::string&,
                                                           std::string*, const std::string&) {
  return std::nullopt;
}

}  // namespace vardoke::app
