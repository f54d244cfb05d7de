#pragma once
// File lookups that ignore letter case (copies of old media often have lower-case names, and Linux
// file systems are case-sensitive) and whole-file reads of game files that never throw.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_read.h"

namespace vardoke::formats {

// The entry (file or folder) directly inside `folder` whose name, upper-cased with the ASCII rule,
// equals `upper_name`; an empty path when none does or the folder cannot be listed. When several
// names differ only in case, the one spelled exactly `upper_name` wins, else the byte-wise first.
std::filesystem::path find_entry_nocase(const std::filesystem::path& folder, std::string_view upper_name);
// The same, considering only folders.
std::filesystem::path find_subdir_nocase(const std::filesystem::path& folder, std::string_view upper_name);
// Every such entry, the one find_entry_nocase takes first.
std::vector<std::filesystem::path> find_entries_nocase(const std::filesystem::path& folder, std::string_view upper_name);

// A game file, whole, under the game-file limit (with the one-line reason when it is refused).
core::FileBytes read_game_file(const std::filesystem::path& path);
// The same bytes; empty when the file is refused or cannot be read.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

// FNV-1a-64 of the whole file, read in 65536-byte blocks. `ok` is true only when the read reached the
// end of the file without an error; then the hash is returned and `size` holds the bytes read.
// Otherwise, and for anything but a regular file within the game-file limit, `ok` is false, 0 is
// returned and `problem` (when given) holds the one-line reason.
std::uint64_t fingerprint_file(const std::filesystem::path& path, bool& ok, std::uint64_t& size,
                               std::string* problem = nullptr);

}  // namespace vardoke::formats
