#include "core/output_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace vardoke::core {
namespace {

// The pipes this process has opened, by the name they were opened under. A null entry is a pipe
// given up (no reader at its open, or a write that failed): it is never opened again.
struct OpenPipes {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<std::FILE>> by_name;
};

OpenPipes& open_pipes() {
  static OpenPipes pipes;
  return pipes;
}

// The reason a pipe's earlier write failed: the stream keeps only its error flag, and errno was long
// overwritten by then. A pipe whose reader went away polls as an error on its write end.
int pipe_failure(std::FILE* file) {
  pollfd end{::fileno(file), POLLOUT, 0};
  if (::poll(&end, 1, 0) == 1 && (end.revents & POLLERR) != 0) return EPIPE;
  return EIO;
}

void close_stream(std::FILE* file) {
  if (file != nullptr) std::fclose(file);
}

bool is_pipe(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

OutputStream::OutputStream(OutputStream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      own_(std::move(other.own_)),
      pipe_(std::move(other.pipe_)),
      name_(std::move(other.name_)) {}

OutputStream& OutputStream::operator=(OutputStream&& other) noexcept {
  if (this != &other) {
    if (pipe_ && file_ != nullptr) std::fflush(file_);
    file_ = std::exchange(other.file_, nullptr);
    own_ = std::move(other.own_);
    pipe_ = std::move(other.pipe_);
    name_ = std::move(other.name_);
  }
  return *this;
}

OutputStream::~OutputStream() {
  if (pipe_ && file_ != nullptr) std::fflush(file_);
}

OutputStream OutputStream::open(const std::string& path, std::string& problem) {
  problem.clear();
  OutputStream stream;
  if (path.empty()) return stream;
  OpenPipes& pipes = open_pipes();
  {
    const std::lock_guard lock(pipes.mutex);
    if (const auto known = pipes.by_name.find(path); known != pipes.by_name.end()) {
      if (known->second == nullptr) return stream;  // given up: that was said when it happened
      stream.pipe_ = known->second;
      stream.file_ = known->second.get();
      stream.name_ = path;
      return stream;
    }
  }
  // Opened without waiting: a pipe that no one reads fails at once instead of holding the run until
  // a reader comes, which may be never.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO && is_pipe(path)) {
      problem = "no one reads the pipe";
      const std::lock_guard lock(pipes.mutex);
      pipes.by_name[path] = nullptr;
    } else {
      problem = std::strerror(err);
    }
    return stream;
  }
  struct stat st {};
  const bool pipe = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
  // From here a slow reader holds the writes back, as a pipe does, rather than losing lines.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    ::close(fd);
    return stream;
  }
  stream.file_ = file;
  if (!pipe) {
    stream.own_.reset(file);
    return stream;
  }
  std::shared_ptr<std::FILE> shared(file, close_stream);
  stream.pipe_ = shared;
  const std::lock_guard lock(pipes.mutex);
  pipes.by_name[path] = std::move(shared);
  stream.name_ = path;
  return stream;
}

bool OutputStream::finish(std::string& problem) {
  problem.clear();
  if (file_ == nullptr) return true;
  errno = 0;
  bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  int err = errno;
  if (own_) {
    std::FILE* file = own_.release();
    errno = 0;
    if (std::fclose(file) != 0) {
      written = false;
      if (err == 0) err = errno;
    }
  } else if (!written && !name_.empty()) {
    if (err == 0) err = pipe_failure(file_);
    // The reader went away: nothing more goes to this pipe in this process.
    OpenPipes& pipes = open_pipes();
    const std::lock_guard lock(pipes.mutex);
    pipes.by_name[name_] = nullptr;
  }
  file_ = nullptr;
  pipe_.reset();
  name_.clear();
  if (!written) problem = std::strerror(err != 0 ? err : EIO);
  return written;
}

void ignore_broken_pipe_signal() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace vardoke::core
