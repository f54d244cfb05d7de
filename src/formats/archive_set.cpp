/*
 * Reads the four archives, in precedence order, into one map from member name to bytes. Each
 * failure becomes a part of errors and an entry in problems instead of an exception.
 * open_archive_set walks kArchiveFileNames and stops early on a stop request. A name already
 * present is skipped, so the first archive to hold it keeps its copy. files and member_files let
 * file_of name the archive each member came from.
 */
#include "formats/archive_set.h"

#include <exception>

#include "core/shown_name.h"
#include "core/stop_request.h"
#include "formats/cur_archive.h"
#include "formats/file_lookup.h"

namespace vardoke::formats {
namespace {

// The parts are joined by "; ", so the first part gets no separator.
void add_error(ArchiveSet& set, std::string_view file_name, std::string_view message) {
  if (!set.errors.empty()) set.errors += "; ";
  set.errors += std::string(file_name) + ": " + std::string(message);
}

// Records an archive that was found but not read; `message` may begin with the file's path, which the
// problem keeps apart from the reason. The member's name is the archive's own: the summary shows it
// escaped, the problem keeps it as it is for the failure line to escape.
void add_damage(ArchiveSet& set, std::string_view file_name, const std::filesystem::path& path, std::string_view message,
                const std::string& member = {}) {
  add_error(set, file_name, member.empty() ? std::string(message) : core::shown_name(member) + ": " + std::string(message));
  set.damaged = true;
  // The path prefix is cut only from the reason kept in problems; errors keeps the full message.
  const std::string prefix = path.string() + ": ";
  if (message.starts_with(prefix)) message.remove_prefix(prefix.size());
  set.problems.push_back({path, member, std::string(message), true});
}

}  // namespace

// entries compares with std::less<>, so the string_view is looked up without building a
// std::string.
const std::vector<std::uint8_t>* ArchiveSet::find(std::string_view name) const {
  const auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

std::filesystem::path ArchiveSet::file_of(std::string_view name) const {
  const auto it = member_files.find(name);
  // An index outside files gives an empty path, the same as an unknown name.
  return it == member_files.end() || it->second >= files.size() ? std::filesystem::path() : files[it->second];
}

ArchiveSet open_archive_set(const std::filesystem::path& game_folder) {
  ArchiveSet set;
  set.folder = game_folder;
  const core::StopWatch watch;
  // The loop order is the precedence of members that share a name.
  for (const std::string_view file_name : kArchiveFileNames) {
    // This is checked before each archive, so a stop leaves the later archives unread and
    // unrecorded rather than reported as not found.
    if (core::stop_requested()) {
      set.stopped = true;
      break;
    }
    std::filesystem::path path;
    try {
      path = find_entry_nocase(game_folder, file_name);
      if (path.empty()) {
        add_error(set, file_name, "not found");
        // A missing archive has no found path, so it is recorded with damaged false under the
        // folder joined with the expected name.
        set.problems.push_back({game_folder / file_name, {}, "not found", false});
        continue;
      }
      const core::FileBytes file = read_game_file(path);
      if (!file) {
        add_damage(set, file_name, path, file.message);
        continue;
      }
      CurArchive archive = parse_cur_archive(file.bytes);
      // An archive that parses but lists no members counts as damaged.
      if (archive.entries.empty()) {
        add_damage(set, file_name, path, "no members in its directory");
        continue;
      }
      // The index is taken before the push, so it is this path's position in files.
      const std::size_t index = set.files.size();
      set.files.push_back(path);
      for (CurEntry& entry : archive.entries) {
        // The first holder of a name wins, whether an earlier archive or an earlier member of this
        // one, and member_files is filled only for that holder.
        if (set.entries.contains(entry.name)) continue;
        set.member_files.emplace(entry.name, index);
        set.entries.emplace(std::move(entry.name), std::move(entry.data));
      }
    } catch (const CurError& e) {
      // path is still empty when find_entry_nocase itself threw, so the expected location stands
      // in. CurError also carries the member at fault.
      add_damage(set, file_name, path.empty() ? game_folder / file_name : path, e.what(), e.member);
    } catch (const std::exception& e) {
      add_damage(set, file_name, path.empty() ? game_folder / file_name : path, e.what());
    }
  }
  // Checked again so that a stop arriving during the last archive still marks the set stopped.
  if (core::stop_requested()) set.stopped = true;
  return set;
}

}  // namespace vardoke::formats
