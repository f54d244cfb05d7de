#pragma once
// The members of the game's four archives by exact name, with read errors collected instead of thrown,
// so that a level can still load what the readable archives hold.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vardoke::formats {

// An archive that was not read, and why (without its path).
struct ArchiveProblem {
  std::filesystem::path file;  // the file found, or the folder joined with the archive's name when none was
  std::string member;          // the member at fault; empty when the archive as a whole is
  std::string reason;
  bool damaged = false;        // found but not read (else not found)
};

struct ArchiveSet {
  // The folder the archives were looked for in.
  std::filesystem::path folder;
  // Member name (exact case) -> unpacked bytes. Earlier archives win, then earlier members.
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> entries;
  // One part per archive that failed, "NAME: [MEMBER: ]message", parts joined by "; ". Empty when all
  // were read.
  std::string errors;
  // The same, one per archive that failed, in archive order.
  std::vector<ArchiveProblem> problems;
  // Some archive was found but could not be read (too large, not a file, broken, no members).
  bool damaged = false;
  // A request to stop came while the archives were read: the set is incomplete and no level loads.
  bool stopped = false;

  // The member's bytes, or null when no member has exactly this name.
  const std::vector<std::uint8_t>* find(std::string_view name) const;
  // The archive file the member was read from; empty when no member has this name.
  std::filesystem::path file_of(std::string_view name) const;

  // The archive files read, and for each member the index of its file there.
  std::vector<std::filesystem::path> files;
  std::map<std::string, std::size_t, std::less<>> member_files;
};

// The archive file names in the order their members take precedence.
inline constexpr std::string_view kArchiveFileNames[] = {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA"};

// Reads FILESA.CUR, FILESB.CUR, FILESA.VGA and FILESB.VGA from the game folder (file names in any letter
// case). Never throws for a missing or broken archive: its failure becomes a part of `errors`.
ArchiveSet open_archive_set(const std::filesystem::path& game_folder);

}  // namespace vardoke::formats
