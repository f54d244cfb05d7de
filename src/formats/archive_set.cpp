#include "formats/archive_set.h"

#include <exception>

#include "core/stop_request.h"
#include "formats/cur_archive.h"
#include "formats/file_lookup.h"

namespace vardoke::formats {
namespace {

void add_error(ArchiveSet& set, std::string_view file_name, std::string_view message) {
  if (!set.errors.empty()) set.errors += "; ";
  set.errors += std::string(file_name) + ": " + std::string(message);
}

}  // namespace

const std::vector<std::uint8_t>* ArchiveSet::find(std::string_view name) const {
  const auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

ArchiveSet open_archive_set(const std::filesystem::path& game_folder) {
  ArchiveSet set;
  const core::StopWatch watch;
  for (const std::string_view file_name : kArchiveFileNames) {
    if (core::stop_requested()) {
      set.stopped = true;
      break;
    }
    try {
      const std::filesystem::path path = find_entry_nocase(game_folder, file_name);
      if (path.empty()) {
        add_error(set, file_name, "not found");
        continue;
      }
      const core::FileBytes file = read_game_file(path);
      if (!file) {
        add_error(set, file_name, file.message);
        set.damaged = true;
        continue;
      }
      CurArchive archive = parse_cur_archive(file.bytes);
      if (archive.entries.empty()) {
        add_error(set, file_name, "no members in its directory");
        set.damaged = true;
        continue;
      }
      for (CurEntry& entry : archive.entries) {
        if (!set.entries.contains(entry.name)) set.entries.emplace(std::move(entry.name), std::move(entry.data));
      }
    } catch (const std::exception& e) {
      add_error(set, file_name, e.what());
      set.damaged = true;
    }
  }
  if (core::stop_requested()) set.stopped = true;
  return set;
}

}  // namespace vardoke::formats
