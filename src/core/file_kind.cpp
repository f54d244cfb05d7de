/*
 * Turns an st_mode into the words the refusing lines use for what a file is.
 */
#include "core/file_kind.h"

#include <sys/stat.h>

namespace vardoke::core {

const char* not_a_regular_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  // Character and block devices share the one word.
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  return "not a regular file";
}

const char* file_kind_words(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISREG(mode)) return "a file";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  // Any type not tested above, a symbolic link's mode among them, gets these words.
  return "a special file";
}

}  // namespace vardoke::core
