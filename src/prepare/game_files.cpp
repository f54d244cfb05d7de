#include "prepare/game_files.h"

#include "formats/file_lookup.h"
#include "prepare/game_locations.h"

namespace vardoke::prepare {

const std::vector<std::string>& required_game_files() {
  static const std::vector<std::string> names{"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA",
                                              std::string(kGameExeName)};
  return names;
}

bool GameFileCheck::complete() const {
  if (files.size() != required_game_files().size()) return false;
  for (const GameFileStatus& file : files) {
    if (!file.found || file.empty) return false;
  }
  return true;
}

std::string GameFileCheck::missing_report() const {
  std::string report;
  for (const GameFileStatus& file : files) {
    if (!file.found) {
      report += "  " + file.name + " \u2014 missing or unreadable";
      if (file.name == kGameExeName) report += " (FLVL.SQZ also accepted)";
      report += '\n';
    } else if (file.empty) {
      report += "  " + file.name + " \u2014 present but zero bytes\n";
    }
  }
  return report;
}

std::string GameFileCheck::name_clash_report() const {
  std::string report;
  for (const GameFileStatus& file : files) {
    if (file.passed_over.empty()) continue;
    report += "game files: " + folder.string() + " holds " + file.path.filename().string();
    for (const std::string& other : file.passed_over) report += " and " + other;
    report += "; using " + file.path.filename().string() + "\n";
  }
  return report;
}

std::string missing_files_message(const GameFileCheck& check) {
  if (check.complete()) return {};
  return "Vardoke needs your original Flintvale game files.\nMissing in " + check.folder.string() + ":\n" +
         check.missing_report() + "Copy them there (or pass --game-dir) and run again.\n";
}

GameFileCheck check_game_files(const std::filesystem::path& folder) {
  GameFileCheck check;
  check.folder = resolve_game_dir(folder);
  for (const std::string& name : required_game_files()) {
    GameFileStatus status;
    status.name = name;
    std::vector<std::filesystem::path> found = formats::find_entries_nocase(check.folder, name);
    if (found.empty() && name == kGameExeName) {
      found = formats::find_entries_nocase(check.folder, kPackedExeName);
      status.alternate = !found.empty();
    }
    if (!found.empty()) status.path = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) status.passed_over.push_back(found[i].filename().string());
    if (!status.path.empty()) {
      bool ok = false;
      std::uint64_t size = 0;
      const std::uint64_t hash = formats::fingerprint_file(status.path, ok, size);
      status.found = ok;
      status.empty = ok && size == 0;
      status.fingerprint = ok ? hash : 0;
      status.size = size;
    }
    check.files.push_back(std::move(status));
  }
  return check;
}

}  // namespace vardoke::prepare
