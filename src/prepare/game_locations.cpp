#include "prepare/game_locations.h"

#include "formats/file_lookup.h"

#include <cstdlib>
#include <string_view>

namespace vardoke::prepare {
namespace {

using formats::find_entry_nocase;
using formats::find_subdir_nocase;

bool holds_first_archive(const std::filesystem::path& folder) {
  return !find_entry_nocase(folder, "FILESA.CUR").empty();
}

}  // namespace

std::filesystem::path resolve_game_dir(const std::filesystem::path& folder) {
  if (holds_first_archive(folder)) return folder;
  if (auto data = find_subdir_nocase(folder, "DATA"); !data.empty()) {
    if (auto flvl = find_subdir_nocase(data, "FLVL"); !flvl.empty() && holds_first_archive(flvl)) return flvl;
  }
  if (auto flvl = find_subdir_nocase(folder, "FLVL"); !flvl.empty() && holds_first_archive(flvl)) return flvl;
  return folder;
}

std::vector<std::filesystem::path> find_install_candidates() {
  std::vector<std::filesystem::path> candidates;
  // The store also records its install path in the Windows registry; there is no such record on
  // other systems, so the candidates start with the program-files folders.
  for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
    const char* value = std::getenv(variable);
    // An empty value would make a folder relative to wherever the program was started.
    if (value == nullptr || *value == '\0') continue;
    candidates.push_back(std::filesystem::path(value) / "Retroshelf Client" / "Games" / "Flintvale");
  }
#ifdef _WIN32
  candidates.emplace_back("C:\\Retroshelf Games\\Flintvale");
#endif
  return candidates;
}

}  // namespace vardoke::prepare
