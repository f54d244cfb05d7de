#include "formats/archive_set.h"

#include <exception>

#include "formats/cur_archive.h"
#include "formats/file_lookup.h"

namespace vardoke::formats {

const std::vector<std::uint8_t>* ArchiveSet::find(std::string_view name) const {
  const auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

ArchiveSet open_archive_set(const std::filesystem::path& game_folder) {
  ArchiveSet set;
  for (const std::string_view file_name : kArchiveFileNames) {
    try {
      // A missing archive reads as no bytes and fails like a truncated one.
      const std::filesystem::path path = find_entry_nocase(game_folder, file_name);
      const std::vector<std::uint8_t> bytes = path.empty() ? std::vector<std::uint8_t>{} : read_file_bytes(path);
      CurArchive archive = parse_cur_archive(bytes);
      for (CurEntry& entry : archive.entries) {
        if (!set.entries.contains(entry.name)) set.entries.emplace(std::move(entry.name), std::move(entry.data));
      }
    } catch (const std::exception& e) {
      if (!set.errors.empty()) set.errors += "; ";
      set.errors += std::string(file_name) + ": " + e.what();
    }
  }
  return set;
}

}  // namespace vardoke::formats
