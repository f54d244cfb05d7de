#include "support/desktop_helpers.h"

#include <cstdlib>
#include <fstream>

namespace vardoke::testkit {
namespace {

// Truncates any earlier script, and sets the permissions to exactly owner read, write and execute
// so PATH lookup can run it.
void write_script(const std::filesystem::path& file, const std::string& body) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

}  // namespace

std::string helper_path(const std::filesystem::path& folder, const std::string& zenity_body,
                        const std::string& kdialog_body) {
  std::filesystem::create_directories(folder);
  write_script(folder / "zenity", zenity_body);
  write_script(folder / "kdialog", kdialog_body);
  const char* path = std::getenv("PATH");
  // With PATH unset or empty, /usr/bin:/bin follows the helpers, so system programs are still
  // found.
  return folder.string() + ":" + (path != nullptr && path[0] != '\0' ? path : "/usr/bin:/bin");
}

Env no_display_env() { return {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}}; }

}  // namespace vardoke::testkit
