#include "core/dump_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "core/failure_line.h"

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

// Guarded: nothing here asks which thread saves a picture.
struct Folders {
  std::mutex mutex;
  std::set<std::string> said;      // folders whose line was printed
  std::set<std::string> unusable;  // folders the last preparation refused
};

Folders& folders() {
  static Folders f;
  return f;
}

}  // namespace

bool prepare_dump_folder(const char* variable, const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string problem;
  if (!std::filesystem::is_directory(folder)) {
    problem = "cannot be created" + (ec ? " (" + ec.message() + ")" : std::string());
  } else if (!writable(folder)) {
    problem = "cannot be written";
  }
  Folders& f = folders();
  const std::lock_guard lock(f.mutex);
  if (problem.empty()) {
    f.unusable.erase(folder);
    return true;
  }
  f.unusable.insert(folder);
  if (f.said.insert(folder).second) {
    std::fputs(failure_line(std::string(variable) + ": the folder " + folder + " " + problem +
                            "; no pictures are saved there")
                   .c_str(),
               stderr);
  }
  return false;
}

bool dump_folder_usable(const std::string& folder) {
  if (folder.empty()) return true;
  Folders& f = folders();
  const std::lock_guard lock(f.mutex);
  return !f.unusable.contains(folder);
}

}  // namespace vardoke::core
