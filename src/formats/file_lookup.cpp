/*
 * Finds directory entries by name regardless of ASCII letter case, and reads or hashes game files
 * under the shared game-file limit. All three lookups go through one folder scan that collects
 * every case-insensitive match and orders it, exact spelling first; the single-result lookups take
 * the front of that list. fingerprint_file reports failure through `ok` and the optional `problem`
 * string, with 0 as the hash.
 */
#include "formats/file_lookup.h"

#include "core/ascii_case.h"
#include "core/fnv1a.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <system_error>

namespace vardoke::formats {
namespace {

std::vector<std::filesystem::path> find_all_nocase(const std::filesystem::path& folder, std::string_view upper_name,
                                                    bool folders_only) {
  std::vector<std::filesystem::path> found;
  // With the error_code overloads, a folder that cannot be opened gives an empty list instead of
  // an exception.
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return found;
  // A listing error during increment ends the scan, keeping the matches found so far.
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const auto& entry = *it;
    if (folders_only) {
      std::error_code type_ec;
      // An entry whose type cannot be read counts as not a folder.
      if (!entry.is_directory(type_ec)) continue;
    }
    // Names on Linux are bytes already; taking them as they are cannot throw.
    const std::filesystem::path file_name = entry.path().filename();
    const std::string& name = file_name.native();
    // Names of another length cannot match, so they skip the upper-casing.
    if (name == "." || name == ".." || name.size() != upper_name.size()) continue;
    if (core::ascii_upper(name) == upper_name) found.push_back(entry.path());
  }
  // The name as the game spells it first, then the others by their bytes: the choice never depends
  // on the order in which the system lists a folder.
  std::sort(found.begin(), found.end(), [&](const std::filesystem::path& a, const std::filesystem::path& b) {
    const bool a_exact = a.filename().native() == upper_name;
    const bool b_exact = b.filename().native() == upper_name;
    // For NAME, the entries name, Name and NAME come out as NAME, Name, name: the exact spelling
    // first, then byte order, where upper case sorts first.
    if (a_exact != b_exact) return a_exact;
    return a.filename().native() < b.filename().native();
  });
  return found;
}

std::filesystem::path find_nocase(const std::filesystem::path& folder, std::string_view upper_name, bool folders_only) {
  std::vector<std::filesystem::path> found = find_all_nocase(folder, upper_name, folders_only);
  return found.empty() ? std::filesystem::path() : std::move(found.front());
}

}  // namespace

std::filesystem::path find_entry_nocase(const std::filesystem::path& folder, std::string_view upper_name) {
  return find_nocase(folder, upper_name, false);
}

std::filesystem::path find_subdir_nocase(const std::filesystem::path& folder, std::string_view upper_name) {
  return find_nocase(folder, upper_name, true);
}

std::vector<std::filesystem::path> find_entries_nocase(const std::filesystem::path& folder, std::string_view upper_name) {
  return find_all_nocase(folder, upper_name, false);
}

core::FileBytes read_game_file(const std::filesystem::path& path) {
  return core::read_bounded_file(path, core::kGameFileLimit);
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  core::FileBytes file = read_game_file(path);
  return std::move(file.bytes);
}

std::uint64_t fingerprint_file(const std::filesystem::path& path, bool& ok, std::uint64_t& size,
                               std::string* problem) {
  // Both outputs are reset first, so every early return leaves `ok` false and `size` 0.
  ok = false;
  size = 0;
  core::FileOpen f = core::open_bounded_file(path, core::kGameFileLimit);
  if (!f) {
    if (problem) *problem = f.message;
    return 0;
  }
  std::array<std::uint8_t, 65536> block;
  std::uint64_t hash = core::kFnvOffsetBasis;
  for (;;) {
    std::size_t n = std::fread(block.data(), 1, block.size(), f.file.get());
    // The running hash seeds the next block, so the blocks hash as one stream.
    hash = core::fnv1a64(std::span(block.data(), n), hash);
    size += n;
    // A short read ends the loop. So does a full block that takes the size past the limit, which
    // leaves the stream short of its end, and the check below then fails the file.
    if (n < block.size() || size > core::kGameFileLimit.max_bytes) break;
  }
  // A short read can mean an error as well as the end; only a stream at end of file with no error
  // counts as read whole.
  if (std::ferror(f.file.get()) || !std::feof(f.file.get())) {
    if (problem) *problem = path.string() + ": could not be read to its end";
    size = 0;
    return 0;
  }
  ok = true;
  return hash;
}

}  // namespace vardoke::formats
