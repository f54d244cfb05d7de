/*
 * Writes a whole byte buffer to a path, refusing any existing path that is not a regular file, and
 * removes the file again when the stream reports a failed write or close.
 */
#include "support/file_out.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include "core/file_kind.h"

namespace vardoke::testkit {

void write_file_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  // stat follows links, so a link ending at a pipe is refused as well; a missing path fails stat
  // and is created below.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    std::error_code ec;
    const std::filesystem::path reached = std::filesystem::canonical(path, ec);
    // The link's resolved target is named only when the path itself is a symlink.
    const std::string leads = std::filesystem::is_symlink(path, ec) ? "it leads to " + reached.string() + ", " : "";
    throw std::runtime_error("cannot write " + path.string() + " (" + leads + core::not_a_regular_file(st.st_mode) + ")");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    // errno is saved before remove can change it; a zero errno leaves the reason out of the
    // message.
    const int err = errno;
    // A cut file would pass for a damaged one; none is better.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    throw std::runtime_error("cannot write " + path.string() + (err != 0 ? " (" + std::string(std::strerror(err)) + ")" : std::string()));
  }
}

}  // namespace vardoke::testkit
