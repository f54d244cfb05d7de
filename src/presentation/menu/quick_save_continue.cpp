/*
 * Reads the quick save for Continue; on failure it says why on stderr and on the menu's notice
 * line.
 */
#include "presentation/menu/quick_save_continue.h"

#include <cstdio>
#include <string>

namespace vardoke::presentation {

std::optional<SaveState> continue_from_quick_save(const std::filesystem::path& path, Menu& menu) {
  if (path.empty()) {
    std::fputs("save: not loaded: no folder for the quick save\n", stderr);
    menu.set_notice("Save not loaded: no save folder");
    return std::nullopt;
  }
  std::string problem;
  std::optional<SaveState> save = read_save_file(path, problem);
  if (save) return save;
  std::fprintf(stderr, "save: not loaded: %s\n", problem.c_str());
  // The screen has room for the reason, not for the path before it.
  const std::string prefix = path.string() + ": ";
  // With path "/s/q.sav" and problem "/s/q.sav: bad header", the notice shows "Save not loaded:
  // bad header".
  menu.set_notice("Save not loaded: " + (problem.starts_with(prefix) ? problem.substr(prefix.size()) : problem));
  return std::nullopt;
}

}  // namespace vardoke::presentation
