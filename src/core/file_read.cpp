#include "core/file_read.h"

#include "core/file_kind.h"
#include "core/stop_request.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardoke::core {
namespace {

std::string reason(const std::filesystem::path& path, std::string_view why) {
  return path.string() + ": " + std::string(why);
}

FileOpen refuse(FileOpen& open, FileProblem problem, std::string message) {
  open.file.reset();
  open.problem = problem;
  open.message = std::move(message);
  return std::move(open);
}

std::string too_large(const std::filesystem::path& path, const FileLimit& limit, std::uint64_t size) {
  return reason(path, std::to_string(size) + " bytes, more than the " + std::to_string(limit.max_bytes) +
                          "-byte limit for a " + std::string(limit.what));
}

}  // namespace

void FileCloser::operator()(std::FILE* f) const { std::fclose(f); }

bool close_file(FilePtr& file) {
  if (!file) return true;
  return std::fclose(file.release()) == 0;
}

FileOpen open_bounded_file(const std::filesystem::path& path, const FileLimit& limit) {
  FileOpen open;
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one. The type is then checked
  // on what was opened, not on the name, so nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return refuse(open, FileProblem::Missing, reason(path, "not found"));
    if (err == ELOOP) return refuse(open, FileProblem::NotRegular, reason(path, "a loop of symbolic links"));
    return refuse(open, FileProblem::Unreadable, reason(path, std::strerror(err)));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return refuse(open, FileProblem::Unreadable, reason(path, std::strerror(err)));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(open, FileProblem::NotRegular, reason(path, not_a_regular_file(st.st_mode)));
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > limit.max_bytes) {
    ::close(fd);
    return refuse(open, FileProblem::TooLarge, too_large(path, limit, size));
  }
  // Back to blocking reads for a regular file (it never blocks, but the stream expects it).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    const int err = errno;
    ::close(fd);
    return refuse(open, FileProblem::Unreadable, reason(path, std::strerror(err)));
  }
  open.file.reset(stream);
  open.size = size;
  return open;
}

FileBytes read_bounded_file(const std::filesystem::path& path, const FileLimit& limit) {
  FileBytes out;
  FileOpen open = open_bounded_file(path, limit);
  if (!open) {
    out.problem = open.problem;
    out.message = std::move(open.message);
    return out;
  }
  // The size was checked against the limit, but a file can grow while it is read: reading stops one
  // byte past the limit at most.
  out.bytes.reserve(static_cast<std::size_t>(open.size));
  std::uint8_t block[65536];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, open.file.get());
    out.bytes.insert(out.bytes.end(), block, block + n);
    if (out.bytes.size() > limit.max_bytes) {
      const std::uint64_t seen = out.bytes.size();
      out.bytes.clear();
      out.bytes.shrink_to_fit();
      out.problem = FileProblem::TooLarge;
      out.message = too_large(path, limit, seen);
      return out;
    }
    if (n < sizeof block) break;
    // A slow disk or a large file: a request to stop need not wait for the rest.
    if (stop_requested()) {
      out.bytes.clear();
      out.problem = FileProblem::Unreadable;
      out.message = reason(path, "reading stopped");
      return out;
    }
  }
  if (std::ferror(open.file.get())) {
    out.bytes.clear();
    out.problem = FileProblem::Unreadable;
    out.message = reason(path, "a read error");
  }
  return out;
}

std::string check_bounded_file(const std::filesystem::path& path, const FileLimit& limit) {
  return open_bounded_file(path, limit).message;
}

}  // namespace vardoke::core
