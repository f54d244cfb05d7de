#include "core/file_write.h"
#include "core/file_kind.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardoke::core {
namespace {

namespace fs = std::filesystem;

// More links than this in a row is a loop (the kernel's own limit is 40).
constexpr int kMaxLinkHops = 40;
// Attempts at a free temporary name before giving up (each one is new unless a killed process of
// the same id left its file).
constexpr int kNameAttempts = 100;
// A temporary older than this belongs to no write still under way, whatever its process id says.
constexpr auto kStaleAge = std::chrono::hours(1);

std::atomic<unsigned> g_write_counter{0};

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

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The folder's entry for the renamed file reaches the disk too; a folder that cannot be synced
// (some file systems refuse) does not fail the write, which is already complete.
void sync_folder(const fs::path& path) {
  const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string errno_text(int err) { return std::strerror(err != 0 ? err : EIO); }

// Creates a temporary beside `target` that no other write uses; -1 with errno set on failure.
int create_temporary(const fs::path& target, fs::path& tmp) {
  const std::string stem = target.string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    tmp = stem + std::to_string(g_write_counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The process id in a temporary's name "<name>.<pid>.<n>.tmp" after "<name>.", or nothing when the
// rest is not of that form.
std::optional<long> temporary_owner(std::string_view rest) {
  if (!rest.ends_with(".tmp")) return std::nullopt;
  rest.remove_suffix(4);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size() || dot > 9) return std::nullopt;
  long pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (i == dot) continue;
    if (c < '0' || c > '9') return std::nullopt;
    if (i < dot) pid = pid * 10 + (c - '0');
  }
  if (rest.size() - dot - 1 > 10) return std::nullopt;
  return pid;
}

bool process_alive(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool older_than_stale_age(const fs::path& file) {
  std::error_code ec;
  const auto when = fs::last_write_time(file, ec);
  return !ec && fs::file_time_type::clock::now() - when > kStaleAge;
}

}  // namespace

bool write_may_be_under_way(long pid, const fs::path& file) {
  return process_alive(pid) && !older_than_stale_age(file);
}

fs::path write_target(const fs::path& path, std::string& problem) {
  fs::path target = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return target;  // the open reports what is wrong with it
    target = next.is_absolute() ? next : folder_of(target) / next;
  }
  problem = "could not replace " + path.string() + " (" + std::strerror(ELOOP) + ")";
  return {};
}

fs::path replaceable_target(const fs::path& path, std::string& problem) {
  fs::path target = write_target(path, problem);
  if (target.empty()) return target;
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return target;  // the open reports the rest
  problem = "could not replace " + path.string() + " (";
  if (target != path) problem += "it leads to " + target.string() + ", ";
  problem += std::string(not_a_regular_file(st.st_mode)) + ")";
  return {};
}

bool replace_file(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& problem) {
  const fs::path target = replaceable_target(path, problem);
  if (target.empty()) return false;
  fs::path tmp;
  const int fd = create_temporary(target, tmp);
  if (fd < 0) {
    problem = "could not create " + tmp.string() + " (" + errno_text(errno) + ")";
    return false;
  }
  // The replacement keeps the permissions the file had (a settings file kept private stays so).
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  std::error_code ec;
  if (!ok) {
    problem = "could not write " + tmp.string() + " (" + errno_text(err) + ")";
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    problem = "could not replace " + target.string() + " (" + ec.message() + ")";
    fs::remove(tmp, ec);
    return false;
  }
  sync_folder(target);
  return true;
}

int remove_stale_temporaries(const fs::path& path) {
  std::string problem;
  const fs::path target = write_target(path, problem);
  if (target.empty() || !target.has_filename()) return 0;
  const std::string prefix = target.filename().string() + ".";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(target), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string name = entry.filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    bool stale = rest == "tmp";  // the one name earlier versions used
    if (!stale) {
      const std::optional<long> owner = temporary_owner(rest);
      if (!owner) continue;
      stale = !write_may_be_under_way(*owner, entry);
    }
    std::error_code status_ec;
    if (!stale || !fs::is_regular_file(fs::symlink_status(entry, status_ec))) continue;
    if (fs::remove(entry, status_ec)) ++removed;
  }
  return removed;
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vardoke::core
