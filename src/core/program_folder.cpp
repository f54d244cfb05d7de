/*
 * Finds the executable's folder by reading Linux's /proc/self/exe link; any failure gives an empty
 * string.
 */
#include "core/program_folder.h"

#include <filesystem>
#include <system_error>

namespace vardoke::core {

std::string program_folder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  return exe.parent_path().string();
}

}  // namespace vardoke::core
