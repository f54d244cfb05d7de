#include "core/guarded_run.h"

#include <cstdio>
#include <exception>

#include "core/failure_line.h"

namespace vardoke::core {

int run_guarded(const char* program, const std::function<int()>& body) noexcept {
  try {
    set_program_name(program);
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: an unknown error ended the run\n", program);
  }
  return 1;
}

}  // namespace vardoke::core
