#pragma once
// Files that are not regular files, made in a test's own folder: a pipe (any user may make one) and a
// character device that behaves as the null device (only root may make one; tests skip without it).
// No test ever points a writer at the system's own /dev/null.
#include <filesystem>
#include <string>

namespace vardoke::testkit {

enum class SpecialFile { Pipe, Device };

// Makes one at `path`; false when the system refuses (a device node without the right to make one).
bool make_special_file(const std::filesystem::path& path, SpecialFile kind);

// Whether `path` itself (no link followed) is still a file of that kind.
bool is_special_file(const std::filesystem::path& path, SpecialFile kind);

// "pipe" or "device", for test names and messages.
std::string special_file_name(SpecialFile kind);

// What the refusal line says of it: "a pipe, not a regular file", "a device, not a regular file".
std::string special_file_words(SpecialFile kind);

}  // namespace vardoke::testkit
