/*
 * Makes a FIFO or a character device node at a path, checks which kind is there, and names the
 * kinds for messages.
 */
#include "support/special_files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vardoke::testkit {

bool make_special_file(const std::filesystem::path& path, SpecialFile kind) {
  if (kind == SpecialFile::Pipe) return ::mkfifo(path.c_str(), 0666) == 0;
  // Making a character device needs privilege; without it mknod fails and false comes back.
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool is_special_file(const std::filesystem::path& path, SpecialFile kind) {
  struct stat st {};
  // lstat, so a symlink left at the path never counts as that kind.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return kind == SpecialFile::Pipe ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode);
}

std::string special_file_name(SpecialFile kind) { return kind == SpecialFile::Pipe ? "pipe" : "device"; }

std::string special_file_words(SpecialFile kind) { return "a " + special_file_name(kind) + ", not a regular file"; }

}  // namespace vardoke::testkit
