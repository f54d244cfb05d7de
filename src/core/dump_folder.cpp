#include "core/dump_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace vardoke::core {
namespace {

// Creating a file is the one sure test that pictures can be written there.
bool writable(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / ".vardoke-write-check";
  bool ok = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out);
  }
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  return ok;
}

}  // namespace

void prepare_dump_folder(const char* variable, const std::string& folder) {
  if (folder.empty()) return;
  static std::mutex said_mutex;
  static std::set<std::string> said;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string problem;
  if (!std::filesystem::is_directory(folder)) {
    problem = "cannot be created" + (ec ? " (" + ec.message() + ")" : std::string());
  } else if (!writable(folder)) {
    problem = "cannot be written";
  } else {
    return;
  }
  std::lock_guard lock(said_mutex);
  if (!said.insert(folder).second) return;
  std::fprintf(stderr, "vardoke: %s: the folder %s %s; no pictures are saved there\n", variable, folder.c_str(),
               problem.c_str());
}

}  // namespace vardoke::core
