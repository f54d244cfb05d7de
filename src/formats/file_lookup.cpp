#include "formats/file_lookup.h"

#include "core/ascii_case.h"
#include "core/fnv1a.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace vardoke::formats {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Regular files only (links followed): a device such as /dev/zero never ends and a pipe would block
// the open itself.
FilePtr open_for_reading(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  return FilePtr(std::fopen(path.c_str(), "rb"));
}

std::filesystem::path find_nocase(const std::filesystem::path& folder, std::string_view upper_name,
                                  bool folders_only) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return {};
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return {};
    const auto& entry = *it;
    if (folders_only) {
      std::error_code type_ec;
      if (!entry.is_directory(type_ec)) continue;
    }
    // Names on Linux are bytes already; taking them as they are cannot throw.
    const std::filesystem::path file_name = entry.path().filename();
    const std::string& name = file_name.native();
    if (name == "." || name == ".." || name.size() != upper_name.size()) continue;
    if (core::ascii_upper(name) == upper_name) return entry.path();
  }
  return {};
}

}  // namespace

std::filesystem::path find_entry_nocase(const std::filesystem::path& folder, std::string_view upper_name) {
  return find_nocase(folder, upper_name, false);
}

std::filesystem::path find_subdir_nocase(const std::filesystem::path& folder, std::string_view upper_name) {
  return find_nocase(folder, upper_name, true);
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  FilePtr f = open_for_reading(path);
  if (!f) return bytes;
  std::array<std::uint8_t, 65536> block;
  for (;;) {
    std::size_t n = std::fread(block.data(), 1, block.size(), f.get());
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < block.size()) break;
  }
  if (std::ferror(f.get())) bytes.clear();
  return bytes;
}

std::uint64_t fingerprint_file(const std::filesystem::path& path, bool& ok, std::uint64_t& size) {
  ok = false;
  size = 0;
  FilePtr f = open_for_reading(path);
  if (!f) return 0;
  std::array<std::uint8_t, 65536> block;
  std::uint64_t hash = core::kFnvOffsetBasis;
  for (;;) {
    std::size_t n = std::fread(block.data(), 1, block.size(), f.get());
    hash = core::fnv1a64(std::span(block.data(), n), hash);
    size += n;
    if (n < block.size()) break;
  }
  if (std::ferror(f.get()) || !std::feof(f.get())) {
    size = 0;
    return 0;
  }
  ok = true;
  return hash;
}

}  // namespace vardoke::formats
