#include "core/file_kind.h"

#include <sys/stat.h>

namespace vardoke::core {

const char* not_a_regular_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  return "not a regular file";
}

}  // namespace vardoke::core
