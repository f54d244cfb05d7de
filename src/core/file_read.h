#pragma once
// The one way the program opens a file it reads: the path must name a regular file (links followed),
// its size must be within the limit of its kind (core/file_limits.h), checked before anything is
// allocated, and every refusal is one line naming the file and, for a size, the limit. A pipe or a device is never opened
// for reading (a pipe blocks the open, /dev/zero never ends), so no read can hang or grow unbounded.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_limits.h"

namespace vardoke::core {

struct FileCloser {
  void operator()(std::FILE* f) const;
};
// A C stream closed when it goes out of scope (a failed close is not reported: writers that must
// know close it themselves with `close_file`).
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
// Closes the stream; false when the close (the final flush) failed.
[[nodiscard]] bool close_file(FilePtr& file);

enum class FileProblem {
  None,
  Missing,     // nothing at the path
  NotRegular,  // a folder, a pipe, a device, a socket, or a link that leads nowhere usable
  TooLarge,    // more bytes than the limit
  Unreadable,  // the open or a read failed
};

struct FileOpen {
  FilePtr file;
  std::uint64_t size = 0;
  FileProblem problem = FileProblem::None;
  std::string message;  // one line without a line feed: "<path>: <why>"; empty on success
  explicit operator bool() const { return problem == FileProblem::None; }
};

// Opens `path` for reading in binary mode after the checks above. The check is made on the opened
// descriptor (opened without waiting), so a file swapped for a pipe in between is refused too.
FileOpen open_bounded_file(const std::filesystem::path& path, const FileLimit& limit);

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  FileProblem problem = FileProblem::None;
  std::string message;  // as FileOpen::message
  explicit operator bool() const { return problem == FileProblem::None; }
};

// The whole file, read after the checks above; a file that grows past the limit while being read is
// refused as too large.
FileBytes read_bounded_file(const std::filesystem::path& path, const FileLimit& limit);

// The checks alone, for files a library opens by path (SoundFonts, ROM images): empty when the file
// is a regular file within the limit, else the one-line reason.
std::string check_bounded_file(const std::filesystem::path& path, const FileLimit& limit);

}  // namespace vardoke::core
