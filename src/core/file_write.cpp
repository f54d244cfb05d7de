#include "core/file_write.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vardoke::core {
namespace {

// Writes everything, retrying short writes; false with errno set on failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The folder's entry for the renamed file reaches the disk too; a folder that cannot be synced
// (some file systems refuse) does not fail the write, which is already complete.
void sync_folder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& problem) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "could not create " + tmp.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  std::error_code ec;
  if (!ok) {
    problem = "could not write " + tmp.string() + " (" + std::strerror(err != 0 ? err : EIO) + ")";
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    problem = "could not replace " + path.string() + " (" + ec.message() + ")";
    std::filesystem::remove(tmp, ec);
    return false;
  }
  sync_folder(path);
  return true;
}

}  // namespace vardoke::core
