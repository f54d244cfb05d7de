/*
 * Checks a resolved game folder for each required file in list order. Each file is read whole to
 * record whether it was found, its size, its fingerprint and any reason it was refused. The check
 * is then turned into reports for the player. The packed executable is looked for only when the
 * plain executable's name matches nothing.
 */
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
  // A check with fewer or more statuses than required names, such as a default-constructed one, is
  // never complete.
  if (files.size() != required_game_files().size()) return false;
  for (const GameFileStatus& file : files) {
    // A refused file has a path but found false, so it fails here just as a missing one does.
    if (!file.found || file.empty) return false;
  }
  return true;
}

namespace {

std::string missing_lines(const GameFileCheck& check) {
  std::string report;
  for (const GameFileStatus& file : check.files) {
    if (!file.missing()) continue;
    report += "  " + file.name + " \u2014 missing";
    if (file.name == kGameExeName) report += " (FLVL.SQZ also accepted)";
    report += '\n';
  }
  return report;
}

// The file's name as found (FLVL.SQZ where it stood in).
std::string found_name(const GameFileStatus& file) { return file.path.filename().string(); }

}  // namespace

std::string GameFileCheck::missing_report() const {
  std::string report = missing_lines(*this);
  for (const GameFileStatus& file : files) {
    // Refused and empty files follow all the missing ones; each is given the name it was found
    // under, so FLVL.SQZ appears as itself.
    if (!file.missing() && !file.problem.empty()) report += "  " + found_name(file) + " \u2014 " + file.problem + "\n";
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

std::vector<std::string> GameFileCheck::refusals() const {
  std::vector<std::string> lines;
  for (const GameFileStatus& file : files) {
    if (!file.missing() && !file.problem.empty()) lines.push_back(file.path.string() + ": " + file.problem);
  }
  return lines;
}

std::string missing_files_message(const GameFileCheck& check) {
  const std::string missing = missing_lines(check);
  // Only missing files make a message: a folder whose files are all present but refused yields an
  // empty string.
  if (missing.empty()) return {};
  return "Vardoke needs your original Flintvale game files.\nMissing in " + check.folder.string() + ":\n" + missing +
         "Copy them there (or pass --game-dir) and run again.\n";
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
    // The first match is used, and every later match is recorded by name in passed_over for the
    // clash report.
    if (!found.empty()) status.path = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) status.passed_over.push_back(found[i].filename().string());
    if (!status.path.empty()) {
      bool ok = false;
      std::uint64_t size = 0;
      std::string line;
      const std::uint64_t hash = formats::fingerprint_file(status.path, ok, size, &line);
      status.found = ok;
      status.empty = ok && size == 0;
      status.fingerprint = ok ? hash : 0;
      status.size = size;
      // The reader's line begins with the path; the check keeps the reason alone.
      const std::string prefix = status.path.string() + ": ";
      if (!ok) status.problem = line.starts_with(prefix) ? line.substr(prefix.size()) : line;
      // A file that reads with zero bytes counts as found but is still refused, with this reason.
      if (status.empty) status.problem = "an empty file";
      // This way a failed read is never left without a reason, and it still shows in refusals and
      // in missing_report.
      if (!ok && status.problem.empty()) status.problem = "could not be read";
    }
    check.files.push_back(std::move(status));
  }
  return check;
}

}  // namespace vardoke::prepare
