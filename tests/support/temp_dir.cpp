/*
 * Manages a uniquely named scratch folder for tests, plus a few file helpers. The constructor
 * picks and creates the folder, write puts bytes or text under it, and the destructor removes the
 * whole tree. read_text_file and temporaries_beside inspect files a test has written there.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vardoke::testkit {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name joins a random number with a process-wide counter, so two folders made in one run
    // differ even when the random device repeats. A false result from create_directory, whether
    // the name exists or creation fails, moves on to the next of the 100 attempts.
    auto candidate = base / ("vardoke-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when the folder, or part of it,
  // cannot be removed.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const {
  auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + full.string());
  return full;
}

std::filesystem::path TempDir::write(const std::filesystem::path& relative, std::string_view text) const {
  return write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> temporaries_beside(const std::filesystem::path& file) {
  std::vector<std::string> out;
  const std::string prefix = file.filename().string() + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Only names that start with the file's own name and a dot and end in ".tmp" are kept. Other
    // files in the folder are ignored, and an unreadable folder yields an empty list.
    if (name.starts_with(prefix) && name.ends_with(".tmp")) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vardoke::testkit
