#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vardoke::testkit {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating its folders) and returns its full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const;
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// The whole file as bytes in a string; empty when it cannot be read.
std::string read_text_file(const std::filesystem::path& path);

// The names of the temporary files a write of `file` may leave beside it ("<name>.tmp" and
// "<name>.<anything>.tmp"), sorted; empty when the writers cleaned up after themselves.
std::vector<std::string> temporaries_beside(const std::filesystem::path& file);

}  // namespace vardoke::testkit
