/*
 * Keeps the program's name in one static string and builds the stderr lines that begin with it.
 */
#include "core/failure_line.h"

#include "core/shown_name.h"

namespace vardoke::core {
namespace {

std::string& name_slot() {
  // A function-local static, made on the first call; it holds "vardoke" until set_program_name
  // replaces it.
  static std::string name = "vardoke";
  return name;
}

}  // namespace

std::string_view program_name() { return name_slot(); }

void set_program_name(std::string_view name) { name_slot() = std::string(name); }

std::string failure_line(std::string_view file, std::string_view member, std::string_view reason) {
  std::string line(program_name());
  line.append(": ").append(file);
  // Only the member goes through shown_name; the file and the reason are appended as given.
  if (!member.empty()) line.append(": ").append(shown_name(member));
  line.append(": ").append(reason).append("\n");
  return line;
}

std::string failure_line(std::string_view what) {
  std::string line(program_name());
  line.append(": ").append(what).append("\n");
  return line;
}

}  // namespace vardoke::core
